// A view of consecutive elements that someone else owns.
#pragma once

#include <cstddef>

namespace rv12 {

// Pairs a pointer with a count and checks neither: an index must be below the size, and front
// needs an element. Copies share the elements, so none may be used after their owner frees them.
template <class T>
class Span {
public:
    constexpr Span() = default;
    constexpr Span(T* data, size_t size) : data_(data), size_(size) {}

    constexpr T* begin() const { return data_; }
    constexpr T* end() const { return data_ + size_; }
    constexpr size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr T& operator[](size_t i) const { return data_[i]; }
    constexpr T& front() const { return data_[0]; }
    // Needs an element: with size_ 0 the index would wrap around.
    constexpr T& back() const { return data_[size_ - 1]; }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace rv12
