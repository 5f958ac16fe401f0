// Template bodies of the containers; included by Vectors.h only.
#pragma once

#include <cstdlib>
#include <new>

namespace vectores_detail {
// A zeroed slot array of n entries, or null when n is out of reach.
void** AllocSlots(int64_t n);
// The slot array resized to n entries (new entries zeroed); null, with the
// old array untouched, when n is out of reach or memory is short.
void** GrowSlots(void** slots, int64_t oldCapacity, int64_t n);
// Kept out of line so that a reference's address can be tested for null.
bool IsNull(const void* p);
// A 64-bit count or position as the int of an error report, saturated.
int Saturated(int64_t value);
}  // namespace vectores_detail

template <class T>
VectorI<T>::VectorI(int capacity_, int growthStep, bool owns_) : owns(owns_), growth(growthStep) {
  if (capacity_ < 0) capacity_ = 0;
  slots = reinterpret_cast<T**>(vectores_detail::AllocSlots(capacity_));
  Verifica_Ptr(slots, static_cast<int>(sizeof(T*)), capacity_);
  capacity = capacity_;
}

template <class T>
VectorI<T>::~VectorI() {
  if (owns) {
    for (int i = 0; i < count; ++i) delete slots[i];
  }
  std::free(slots);
  slots = nullptr;
  count = 0;
  capacity = -1;
}

template <class T>
T* VectorI<T>::At(int index) const {
  const int64_t pos = PositionOf(index);
  const int reported = vectores_detail::Saturated(pos);
  if (pos < 0 || pos >= count) Error_Vectores_DG_x(7, "", count, reported, capacity, growth);
  if (slots[pos] == nullptr) Error_Vectores_DG_x(8, "", count, reported, capacity, growth);
  return slots[pos];
}

template <class T>
T* VectorI<T>::Last() const {
  return At(count - 1 + base);
}

template <class T>
bool VectorI<T>::IsValid(int index) const {
  const int64_t pos = PositionOf(index);
  return pos >= 0 && pos < count && slots[pos] != nullptr;
}

template <class T>
int VectorI<T>::IndexOf(const T* p) const {
  for (int i = 0; i < count; ++i) {
    if (slots[i] == p) return i + base;
  }
  return -1;
}

template <class T>
int VectorI<T>::Swap(int a, int b) {
  const int64_t pa = PositionOf(a);
  const int64_t pb = PositionOf(b);
  if (pa < 0 || pa >= count) Error_Vectores_DG_x(7, "", count, vectores_detail::Saturated(pa), capacity, growth);
  if (pb < 0 || pb >= count) Error_Vectores_DG_x(7, "", count, vectores_detail::Saturated(pb), capacity, growth);
  if (slots[pa] == nullptr) Error_Vectores_DG_x(8, "", count, vectores_detail::Saturated(pa), capacity, growth);
  if (slots[pb] == nullptr) Error_Vectores_DG_x(8, "", count, vectores_detail::Saturated(pb), capacity, growth);
  if (pa == pb) return 0;
  T* tmp = slots[pa];
  slots[pa] = slots[pb];
  slots[pb] = tmp;
  return 1;
}

template <class T>
void VectorI<T>::RemoveAt(int index) {
  const int64_t pos = PositionOf(index);
  if (pos < 0 || pos >= count) return;
  T* element = slots[pos];
  std::memmove(slots + pos, slots + pos + 1, sizeof(T*) * static_cast<size_t>(count - pos - 1));
  --count;
  slots[count] = nullptr;
  if (owns) delete element;
}

template <class T>
void VectorI<T>::Clear(bool deleteElements) {
  for (int i = 0; i < count; ++i) {
    if (slots[i] != nullptr && deleteElements) delete slots[i];
    slots[i] = nullptr;
  }
  count = 0;
  std::free(slots);
  slots = nullptr;
  if (growth < 1) growth = capacity;
  capacity = 0;
}

template <class T>
int64_t VectorI<T>::PositionOf(int index) const {
  return int64_t{index} - base;
}

template <class T>
void VectorI<T>::Expand(int64_t n) {
  if (count + n <= capacity) {
    count += static_cast<int32_t>(n);
    return;
  }
  if (growth == 0) Error_Vectores_DG_x(6, "", count, vectores_detail::Saturated(n), capacity, 0);
  // A negative step never makes the array smaller than what is asked.
  const int64_t newCapacity = count + n + (growth > -2 ? growth + 2 : 0);
  T** grown = reinterpret_cast<T**>(
      vectores_detail::GrowSlots(reinterpret_cast<void**>(slots), capacity, newCapacity));
  Verifica_Ptr(grown, static_cast<int>(sizeof(T*)), vectores_detail::Saturated(newCapacity));
  slots = grown;
  capacity = static_cast<int32_t>(newCapacity);
  count += static_cast<int32_t>(n);
}

template <class T>
void VectorI<T>::OpenSlot(int pos) {
  const int oldCount = count;
  Expand(1);
  std::memmove(slots + pos + 1, slots + pos, sizeof(T*) * static_cast<size_t>(oldCount - pos));
  slots[pos] = nullptr;
}

template <class T>
int VectorP<T>::Insert(T* p, int index) {
  if (p == nullptr) Error_Vectores_DG_x(16, "", this->count, index, this->capacity, this->growth);
  const int64_t pos = index < 0 ? this->count : this->PositionOf(index);
  if (pos < 0) {
    Error_Vectores_DG_x(14, "", this->count, vectores_detail::Saturated(pos), this->capacity, this->growth);
  }
  if (pos >= this->count) {
    this->Expand(pos - this->count + 1);
  } else if (this->slots[pos] != nullptr) {
    this->OpenSlot(static_cast<int>(pos));
  }
  this->slots[pos] = p;
  return static_cast<int>(pos);
}

template <class T>
int VectorS<T>::Insert(const T& value, int index) {
  if (vectores_detail::IsNull(&value)) Error_Vectores_DG_x(16, "", this->count, index, this->capacity, this->growth);
  const int64_t pos = index < 0 ? this->count : this->PositionOf(index);
  // Checked before the array changes, so that a refused insert leaves the
  // vector as it was.
  if (pos < 0 || pos > this->count) {
    Error_Vectores_DG_x(12, "", this->count, vectores_detail::Saturated(pos), this->capacity, this->growth);
  }
  T* copy = new (std::nothrow) T(value);
  Verifica_Ptr(copy, static_cast<int>(sizeof(T)), 1);
  try {
    this->OpenSlot(static_cast<int>(pos));
  } catch (...) {
    delete copy;
    throw;
  }
  this->slots[pos] = copy;
  return static_cast<int>(pos);
}

template <class T>
void VectorS<T>::Assign(const VectorS& source) {
  if (&source == this) return;
  this->Clear(this->owns);
  this->base = source.base;
  for (int i = 0; i < source.count; ++i) {
    const T* element = source.slots[i];
    if (element == nullptr) {
      this->Expand(1);
    } else {
      Insert(*element, -1);
    }
  }
}
