// PiecedArray: an array that grows by pieces of a fixed size that never
// move. A vector that doubles holds up to twice the elements it keeps, and
// three times while it moves them: for the large arrays of a big style
// sheet those copies were most of its peak.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "markup/heap.h"

namespace markup::style::detail {

template <class T>
class PiecedArray {
  public:
    // 2^kShift elements a piece.
    static constexpr std::size_t kShift = 10;
    static constexpr std::size_t kPiece = std::size_t{1} << kShift;

    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return pieces_[i >> kShift][i & (kPiece - 1)]; }
    T& operator[](std::size_t i) { return pieces_[i >> kShift][i & (kPiece - 1)]; }
    // Raises MemoryAllocationFault when no piece can be had.
    void push_back(const T& value) {
        if (size_ == pieces_.size() * kPiece) {
            std::unique_ptr<T[]> piece(new (std::nothrow) T[kPiece]);
            if (!piece) RaiseMemoryFault();
            pieces_.push_back(std::move(piece));
        }
        (*this)[size_++] = value;
    }

  private:
    std::vector<std::unique_ptr<T[]>> pieces_;
    std::size_t size_ = 0;
};

}  // namespace markup::style::detail
