// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtServices.h"

#include "platform/qt/DialogCaption.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace drovan {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

/// The answer of a box closed without one of its buttons is its escape answer.
MessageAnswer answerOf(int result, MessageButtons buttons) {
    // exec gives the value of the button pressed; a value not listed here goes on to the second
    // switch, where YesNo gives No and OkCancel gives Cancel.
    switch (result) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        break;
    }
    switch (buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

/// Cuts whole characters off the end until the UTF-8 form fits.
std::string utf8Within(QString text, int maxLength) {
    QByteArray bytes = text.toUtf8();
    // The limit counts bytes, not characters: "aé" takes three, so a limit of 2 leaves "a".
    while (bytes.size() > maxLength && !text.isEmpty()) {
        // A character beyond the basic plane is two units in a QString; both go together, since
        // half a pair has no valid UTF-8 form.
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
        bytes = text.toUtf8();
    }
    return bytes.toStdString();
}

/// "*.fct" gives "fct"; a pattern without a plain extension gives nothing.
QString extensionOf(const QString& filter) {
    if (!filter.startsWith(QLatin1String("*."))) return {};
    const QString extension = filter.mid(2);
    // Letters and digits only, so "*.*" and "*.tar.gz" give nothing.
    for (const QChar c : extension)
        if (!c.isLetterOrNumber()) return {};
    return extension;
}

bool isRightButton(const QEvent* event) {
    // The cast holds for mouse button events only, so the caller checks the type first.
    return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

} // namespace

/// Around every dialog: the long action (if any) ends, since its filter would hold back the
/// dialog's input, and the arrow shows over the dialog while the hourglass is up.
class QtServices::DialogScope {
  public:
    // The choice is kept in m_arrow, so the destructor takes back an override exactly when one was
    // set here, whatever m_cursor says by then.
    explicit DialogScope(QtServices& services) : m_arrow(services.m_cursor == CursorShape::Hourglass) {
        services.endAction();
        if (m_arrow) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~DialogScope() {
        if (m_arrow) QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

  private:
    bool m_arrow;
};

QString translatedText(const std::string& text) {
    const QString source = fromUtf8(text);
    // The contexts are tried in this order and the first translation that differs from the source
    // wins. translate returns the source itself where it finds nothing, so equality means going on
    // to the next.
    for (const char* context : {"drovan::text", "drovan", "std"}) {
        QString translation = QCoreApplication::translate(context, text.c_str());
        if (translation != source) return translation;
    }
    return source;
}

QtServices::QtServices(QWidget* dialogParent) : m_dialogParent(dialogParent) {
    m_endTimer.setSingleShot(true);
    // With no delay and a single shot, the timer fires once control is back in the event loop,
    // which is how the end of an action is noticed without its code saying so.
    m_endTimer.setInterval(0);
    connect(&m_endTimer, &QTimer::timeout, this, &QtServices::timerFired);
}

QtServices::~QtServices() {
    // The application may outlive this object, so neither the event filter nor the hourglass is
    // left behind.
    endAction();
    if (m_cursor == CursorShape::Hourglass) QApplication::restoreOverrideCursor();
}

void QtServices::beep() {
    QApplication::beep();
}

void QtServices::showReason(const std::string& reason) {
    if (onReason) onReason(QString::fromStdString(reason));
}

void QtServices::withdrawReason() {
    // An empty text stands for no reason.
    if (onReason) onReason(QString());
}

MessageAnswer QtServices::messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                                     MessageButtons buttons) {
    // Declared before the box, so it is destroyed after it and the arrow lasts as long as the
    // dialog.
    DialogScope scope(*this);
    QMessageBox box(toQt(icon), translatedText(caption), translatedText(text), toQt(buttons), m_dialogParent);
    fitCaption(box);
    return answerOf(box.exec(), buttons);
}

std::optional<std::string> QtServices::inputText(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial, int maxLength) {
    DialogScope scope(*this);
    QDialog dialog(m_dialogParent);
    dialog.setObjectName(QStringLiteral("inputTextDialog"));
    dialog.setWindowTitle(translatedText(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(translatedText(prompt), &dialog);
    label->setObjectName(QStringLiteral("prompt"));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("edit"));
    // This limit counts UTF-16 units, so it is only a first bound; utf8Within applies the one in
    // bytes at the end. Ten "é" pass a limit of 10 here, but are 20 bytes and are cut to five. It
    // is set before the text, so the initial text is held to it too.
    edit->setMaxLength(std::max(maxLength, 0));
    edit->setText(fromUtf8(initial));
    edit->selectAll();
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    fitCaption(dialog);
    // Cancelling gives nullopt, which differs from an empty text that was accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return utf8Within(edit->text(), std::max(maxLength, 0));
}

std::optional<std::string> QtServices::openFileName(const std::string& caption, const std::string& filter) {
    DialogScope scope(*this);
    QFileDialog dialog(m_dialogParent, translatedText(caption));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(fromUtf8(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The name is returned in the encoding the system uses for file names, not necessarily UTF-8.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtServices::saveFileName(const std::string& caption, const std::string& filter) {
    DialogScope scope(*this);
    QFileDialog dialog(m_dialogParent, translatedText(caption));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(fromUtf8(filter));
    // A name typed without an extension gets the filter's: with "*.fct", "curve" becomes
    // "curve.fct". A filter without a plain extension sets no suffix.
    dialog.setDefaultSuffix(extensionOf(fromUtf8(filter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

void QtServices::setCursor(CursorShape shape) {
    // Override cursors form a stack, so asking twice for the hourglass must push it only once for
    // the single restore below to undo it.
    if (shape == m_cursor) return;
    m_cursor = shape;
    if (shape == CursorShape::Hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        // The outermost WaitCursor of a long action puts the arrow back as the action ends.
        endAction();
    }
}

bool QtServices::pollRightButton() {
    // Processing events can run a handler that polls again; it is told no at once instead of
    // processing events inside events.
    if (m_polling) return false;
    // The first poll starts the action; there is no separate call for it.
    if (!m_actionRunning) beginAction();
    // Events are processed only when no press is in stock and PollInterval has passed since the
    // last time, so a tight loop can poll often at little cost. The first poll of an action finds
    // the clock invalid and processes at once.
    if (m_rightPresses == 0 && (!m_sinceProcessed.isValid() || m_sinceProcessed.hasExpired(PollInterval)))
        processPendingEvents();
    if (m_rightPresses == 0) return false;
    // Presses are counted and used up one a call, so two clicks answer true twice.
    --m_rightPresses;
    return true;
}

bool QtServices::pollStop() {
    if (m_polling) return false;
    if (!m_actionRunning) beginAction();
    if (!m_stopAsked && (!m_sinceProcessed.isValid() || m_sinceProcessed.hasExpired(PollInterval)))
        processPendingEvents();
    // A flag, not a count: several Escapes between two polls stop once, and reading the flag
    // clears it.
    const bool asked = m_stopAsked;
    m_stopAsked = false;
    return asked;
}

bool QtServices::onStopButton(const QEvent* event) const {
    if (!m_stopButton || !m_stopButton->isVisible()) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // The filter catches the press at the window, before any widget has it, so the place is
    // compared through global coordinates.
    return m_stopButton->rect().contains(m_stopButton->mapFromGlobal(mouse->globalPosition().toPoint()));
}

void QtServices::processPendingEvents() {
    m_polling = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_polling = false;
    // Started after the processing, so the interval is the time left to the action between two
    // rounds, however long the events took.
    m_sinceProcessed.start();
}

void QtServices::beginAction() {
    m_actionRunning = true;
    m_rightPresses = 0;
    m_stopAsked = false;
    // Makes the first poll process events without waiting for the interval.
    m_sinceProcessed.invalidate();
    // A filter on the application sees the events of all its objects in this thread, not just
    // those of one window.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
    m_endTimer.start();
}

void QtServices::endAction() {
    // Ending twice does no harm, so dialogs, the cursor change, the timer and the destructor call
    // this without asking whether an action runs.
    if (!m_actionRunning) return;
    m_actionRunning = false;
    m_rightPresses = 0;
    m_stopAsked = false;
    m_endTimer.stop();
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void QtServices::timerFired() {
    // Inside a poll the handler that runs the action is still on the stack.
    if (m_polling) {
        // The timer is single shot and has just fired, so it is started again to find the real end
        // later.
        m_endTimer.start();
        return;
    }
    endAction();
}

bool QtServices::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, the key is no shortcut and reaches the window as a key press, which is dropped.
        event->accept();
        return true;
    case QEvent::Shortcut:
        return true;
    default:
        break;
    }
    // Input reaches the native window first and is passed on to a widget from there. Stopping it
    // at the window keeps it from the widgets and counts each press once.
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (isRightButton(event)) ++m_rightPresses;
        if (onStopButton(event)) m_stopAsked = true;
        return true;
    case QEvent::KeyPress:
        if (static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) m_stopAsked = true;
        return true;
    case QEvent::MouseButtonDblClick:
        // A second click comes as a press followed by this; the press was counted.
        return true;
    case QEvent::MouseButtonRelease:
        // A right press was swallowed, so its release is too. Other releases pass, so a button
        // held down since before the action still gets its release.
        return isRightButton(event);
    case QEvent::Close:
        // The window cannot be closed while the action's handler is still running.
        return true;
    default:
        // Other input, such as mouse moves and the wheel, is dropped; painting, resizing and
        // timers go through, so the window stays up to date during the action.
        return event->isInputEvent();
    }
}

} // namespace drovan
