// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UserServices.h"

namespace drovan {

/// User services that hand every call to other services: the base of a wrapper that watches
/// or answers a few calls itself and leaves the rest to what it wraps.
class ForwardingServices : public UserServices {
  public:
    explicit ForwardingServices(UserServices& target) : m_target(target) {}

    void beep() override { m_target.beep(); }
    void showReason(const std::string& reason) override { m_target.showReason(reason); }
    void withdrawReason() override { m_target.withdrawReason(); }
    MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override {
        return m_target.messageBox(caption, text, icon, buttons);
    }
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial, int maxLength) override {
        return m_target.inputText(caption, prompt, initial, maxLength);
    }
    std::optional<std::string> openFileName(const std::string& caption, const std::string& filter) override {
        return m_target.openFileName(caption, filter);
    }
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& filter) override {
        return m_target.saveFileName(caption, filter);
    }
    CursorShape cursor() const override { return m_target.cursor(); }
    void setCursor(CursorShape shape) override { m_target.setCursor(shape); }
    bool pollRightButton() override { return m_target.pollRightButton(); }
    bool pollStop() override { return m_target.pollStop(); }

  protected:
    UserServices& target() { return m_target; }

  private:
    UserServices& m_target;
};

} // namespace drovan
