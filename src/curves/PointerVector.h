// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace drovan {

/// An ordered vector that owns its entries. Operations with an index out of range change
/// nothing and return false. A copy copies every entry; `sharing` makes a vector that holds
/// the same entries, for entries that are never changed once stored (the stored curves that
/// the steps of the undo history keep).
template <typename T> class PointerVector {
  public:
    PointerVector() = default;
    PointerVector(PointerVector&&) noexcept = default;
    PointerVector& operator=(PointerVector&&) noexcept = default;
    PointerVector(const PointerVector& other) { *this = other; }
    /// A deep copy of every entry.
    PointerVector& operator=(const PointerVector& other) {
        if (this == &other) return *this;
        std::vector<std::shared_ptr<T>> copy;
        copy.reserve(other.m_items.size());
        for (const auto& item : other.m_items)
            copy.push_back(std::make_shared<T>(*item));
        m_items = std::move(copy);
        return *this;
    }

    /// A vector of the same entries, shared and not copied.
    static PointerVector sharing(const PointerVector& other) {
        PointerVector shared;
        shared.m_items = other.m_items;
        return shared;
    }
    /// Whether both hold the same entries (the same objects, not equal copies) in the same order.
    bool sameEntries(const PointerVector& other) const { return m_items == other.m_items; }

    int count() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    T& operator[](int index) { return *m_items[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return *m_items[static_cast<std::size_t>(index)]; }
    T* at(int index) { return inRange(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr; }
    const T* at(int index) const {
        return inRange(index) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
    }

    /// On failure the caller keeps the entry.
    bool insertAt(std::unique_ptr<T>&& item, int index) {
        if (index < 0 || index > count() || !item) return false;
        m_items.insert(m_items.begin() + index, std::shared_ptr<T>(std::move(item)));
        return true;
    }
    bool insertAt(std::shared_ptr<T> item, int index) {
        if (index < 0 || index > count() || !item) return false;
        m_items.insert(m_items.begin() + index, std::move(item));
        return true;
    }
    bool insertAt(std::nullptr_t, int) { return false; }
    bool insertCopyAt(const T& item, int index) { return insertAt(std::make_shared<T>(item), index); }
    bool append(std::unique_ptr<T>&& item) { return insertAt(std::move(item), count()); }
    bool append(std::shared_ptr<T> item) { return insertAt(std::move(item), count()); }
    bool append(std::nullptr_t) { return false; }
    /// Releases the entry at index and closes the gap.
    bool removeAt(int index) {
        if (!inRange(index)) return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    /// Removes the entry without releasing it; null when index is out of range.
    std::shared_ptr<T> detachAt(int index) {
        if (!inRange(index)) return nullptr;
        std::shared_ptr<T> item = std::move(m_items[static_cast<std::size_t>(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    void clear() { m_items.clear(); }
    /// The index of the entry, or -1.
    int indexOf(const T* item) const {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

  private:
    bool inRange(int index) const { return index >= 0 && index < count(); }
    std::vector<std::shared_ptr<T>> m_items;
};

} // namespace drovan
