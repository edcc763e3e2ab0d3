/*
 * Sorts by quicksort until pieces hold at most 16 elements, falling back to heapsort when the
 * depth budget runs out, then finishes the whole range with insertion sort. The sort is not
 * stable: ties land where the exact sequence of comparisons and moves leaves them, so altering the
 * threshold, the pivot choice or a loop condition can change the result. The comparison must be a
 * strict weak ordering, because several scans have no bounds check and rely on it to stop.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <utility>

namespace Zarvo::Utils {

/// std::sort as GNU's standard library sorts, on every standard library. The game sorts
/// with ties (equal potentials, equal stamps) and takes the order that sort leaves them in
/// as part of its determinism; other libraries order ties differently, so the browser's
/// build (libc++) would play another game from the same seed. With libstdc++ this is
/// std::sort itself.
template <class It, class Compare>
void PortableSort(It first, It last, Compare comp);

namespace portable_sort_detail {

inline constexpr std::ptrdiff_t kThreshold = 16;

// Has no lower bound check: some element before last must not order after the value, or the scan
// runs off the front.
template <class It, class Compare>
void UnguardedLinearInsert(It last, Compare& comp) {
    auto value = std::move(*last);
    It next = last;
    --next;
    while (comp(value, *next)) {
        *last = std::move(*next);
        last = next;
        --next;
    }
    *last = std::move(value);
}

template <class It, class Compare>
void InsertionSort(It first, It last, Compare& comp) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
        // A new minimum is moved straight to the front, which leaves the unguarded insert with
        // *first as its stopper.
        if (comp(*i, *first)) {
            auto value = std::move(*i);
            std::move_backward(first, i, i + 1);
            *first = std::move(value);
        } else {
            UnguardedLinearInsert(i, comp);
        }
    }
}

// After the quicksort phase no element orders before those in pieces to its left, so the smallest
// is within the first 16 and stops the unguarded inserts that follow.
template <class It, class Compare>
void FinalInsertionSort(It first, It last, Compare& comp) {
    if (last - first > kThreshold) {
        InsertionSort(first, first + kThreshold, comp);
        for (It i = first + kThreshold; i != last; ++i)
            UnguardedLinearInsert(i, comp);
    } else {
        InsertionSort(first, last, comp);
    }
}

template <class It, class Distance, class T, class Compare>
void PushHeap(It first, Distance hole, Distance top, T value, Compare& comp) {
    Distance parent = (hole - 1) / 2;
    while (hole > top && comp(*(first + parent), value)) {
        *(first + hole) = std::move(*(first + parent));
        hole = parent;
        parent = (hole - 1) / 2;
    }
    *(first + hole) = std::move(value);
}

// Sinks the hole to the bottom by moving up the greater child, without looking at value, then
// PushHeap lifts value to its place. Equal children send the hole to the right.
template <class It, class Distance, class T, class Compare>
void AdjustHeap(It first, Distance hole, Distance length, T value, Compare& comp) {
    const Distance top = hole;
    Distance child = hole;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (comp(*(first + child), *(first + (child - 1)))) --child;
        *(first + hole) = std::move(*(first + child));
        hole = child;
    }
    // With an even length the last parent has only a left child: for length 6, parent 2 has child
    // 5 but no child 6.
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        *(first + hole) = std::move(*(first + (child - 1)));
        hole = child - 1;
    }
    PushHeap(first, hole, top, std::move(value), comp);
}

template <class It, class Compare>
void HeapSort(It first, It last, Compare& comp) {
    using Distance = typename std::iterator_traits<It>::difference_type;
    const Distance length = last - first;
    if (length >= 2) {
        for (Distance parent = (length - 2) / 2;; --parent) {
            auto value = std::move(*(first + parent));
            AdjustHeap(first, parent, length, std::move(value), comp);
            if (parent == 0) break;
        }
    }
    // The greatest element sits at first; it moves to the end and the displaced value is sifted
    // into the shorter heap.
    while (last - first > 1) {
        --last;
        auto value = std::move(*last);
        *last = std::move(*first);
        AdjustHeap(first, Distance{0}, static_cast<Distance>(last - first), std::move(value), comp);
    }
}

// For values 5, 9, 7 at a, b, c the tests lead to c, so 7 is swapped into result.
template <class It, class Compare>
void MoveMedianToFirst(It result, It a, It b, It c, Compare& comp) {
    if (comp(*a, *b)) {
        if (comp(*b, *c)) {
            std::iter_swap(result, b);
        } else if (comp(*a, *c)) {
            std::iter_swap(result, c);
        } else {
            std::iter_swap(result, a);
        }
    } else if (comp(*a, *c)) {
        std::iter_swap(result, a);
    } else if (comp(*b, *c)) {
        std::iter_swap(result, c);
    } else {
        std::iter_swap(result, b);
    }
}

// The pivot stays outside the range, just before first. The median choice leaves elements that
// stop both scans in the first round, and later swapped ones do so afterwards. Elements equal to
// the pivot stop the scans too, and are swapped.
template <class It, class Compare>
It UnguardedPartition(It first, It last, It pivot, Compare& comp) {
    while (true) {
        while (comp(*first, *pivot))
            ++first;
        --last;
        while (comp(*pivot, *last))
            --last;
        if (!(first < last)) return first;
        std::iter_swap(first, last);
        ++first;
    }
}

template <class It, class Compare>
void IntrosortLoop(It first, It last, int depth, Compare& comp) {
    while (last - first > kThreshold) {
        // Bounds the recursion and keeps bad pivot sequences from costing quadratic time.
        if (depth == 0) {
            HeapSort(first, last, comp);
            return;
        }
        --depth;
        const It mid = first + (last - first) / 2;
        MoveMedianToFirst(first, first + 1, mid, last - 1, comp);
        const It cut = UnguardedPartition(first + 1, last, first, comp);
        // Recurses into the right part and loops on the left.
        IntrosortLoop(cut, last, depth, comp);
        last = cut;
    }
}

}  // namespace portable_sort_detail

template <class It, class Compare>
void PortableSort(It first, It last, Compare comp) {
#if defined(__GLIBCXX__)
    std::sort(first, last, comp);
#else
    if (first == last) return;
    const auto n = static_cast<std::size_t>(last - first);
    // Floor of the base-2 logarithm: 1000 elements have bit width 10, giving 9 and a depth budget
    // of 18.
    const int log2 = static_cast<int>(std::bit_width(n)) - 1;
    portable_sort_detail::IntrosortLoop(first, last, 2 * log2, comp);
    portable_sort_detail::FinalInsertionSort(first, last, comp);
#endif
}

}  // namespace Zarvo::Utils
