#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The most items a collection holds.
constexpr int maxCollectionSize = 16380;

// A growing list of items with the collection's limit: Insert refuses an
// item once the list is full, so a caller reading a long file stops there.
template <class T> class TCollection {
public:
    TCollection(int initialSize, int growBy) : delta(growBy) { items.reserve(size_t(initialSize)); }
    virtual ~TCollection() = default;
    TCollection(TCollection&&) noexcept = default;
    TCollection& operator=(TCollection&&) noexcept = default;
    bool Insert(T item) {
        if (Count() >= maxCollectionSize) return false;
        if (items.size() == items.capacity() && delta > 0) items.reserve(items.size() + size_t(delta));
        items.push_back(std::move(item));
        return true;
    }
    T& At(int index) { return items.at(size_t(index)); }
    const T& At(int index) const { return items.at(size_t(index)); }
    int Count() const { return int(items.size()); }
    bool Full() const { return Count() >= maxCollectionSize; }

private:
    std::vector<T> items;
    int delta;
};

// A string on the heap, or none for the empty string.
inline std::unique_ptr<std::string> NewStr(std::string_view s) {
    return s.empty() ? nullptr : std::make_unique<std::string>(s);
}
