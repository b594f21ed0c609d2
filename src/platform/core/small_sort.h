// Stable sorting of short lists in place, without the buffer std::stable_sort asks for.
#pragma once

#include <iterator>
#include <utility>

namespace iron {

/// Sorts [first, last) by `less`, keeping equal elements in their order, as std::stable_sort
/// does, but allocating nothing. Insertion sort: for the handful of elements of a frame's
/// lists (cameras, canvases), and fast on lists that are nearly sorted already.
template <class It, class Less>
void smallStableSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i)
        for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

}  // namespace iron
