// Read-only access to an owning list: its records as const references, in
// order. Drawing, saving and the 3-D model read the structure through it.
#pragma once

#include <cstddef>
#include <iterator>

#include "model/records.h"

template <class T>
class TListView {
 public:
  explicit TListView(const TIArray<T>& list) : List(&list) {}

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    iterator() = default;
    explicit iterator(typename TIArray<T>::const_iterator at) : At(at) {}
    const T& operator*() const { return **At; }
    const T* operator->() const { return At->get(); }
    iterator& operator++() {
      ++At;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++At;
      return was;
    }
    bool operator==(const iterator&) const = default;

   private:
    typename TIArray<T>::const_iterator At{};
  };

  iterator begin() const { return iterator(List->begin()); }
  iterator end() const { return iterator(List->end()); }
  size_t size() const { return List->size(); }
  bool empty() const { return List->empty(); }
  const T& operator[](size_t i) const { return *(*List)[i]; }
  const T& front() const { return *List->front(); }
  const T& back() const { return *List->back(); }
  // The owning list itself, for deep copies (CopyList) and comparisons.
  const TIArray<T>& Owned() const { return *List; }

 private:
  const TIArray<T>* List;
};
