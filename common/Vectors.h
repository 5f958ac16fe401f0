// The checked containers of the system. Every vector stores pointers to T in
// one slot array, checks every index it is given (callers address the first
// slot by the vector's base index) and reports misuse through
// Error_Vectores_DG_x, which logs the first errors and throws the error text
// as a const char*.
//
// Ownership: a vector whose owns flag is set deletes its elements on removal,
// clearing and destruction. VectorP holds pointers handed over by the caller;
// VectorS holds heap copies of values it made itself; VectorPO is a VectorP
// built as the owner of its elements.
#pragma once

#include <cstdint>
#include <cstring>

// Reports a container misuse: formats "VDGerr:%d-%s-%d,%d,%d,%d", logs it
// while fewer than 256 errors happened in the process, and throws the text
// (a const char* valid until the next error of the same thread).
[[noreturn]] void Error_Vectores_DG_x(int code, const char* typeName, int a, int b, int c, int d);
// Raises error 15 with (size, count, -1, -1) when an allocation returned null.
void Verifica_Ptr(const void* p, int size, int count);
// Container errors raised so far in the process.
int Vectores_ErrorCount();

template <class T>
class VectorI {
 public:
  explicit VectorI(int initialCapacity = 10, int growthStep = 10, bool ownsElements = true);
  virtual ~VectorI();
  VectorI(const VectorI&) = delete;
  VectorI& operator=(const VectorI&) = delete;

  int Count() const { return count; }
  int Capacity() const { return capacity; }
  int GrowthStep() const { return growth; }
  int BaseIndex() const { return base; }
  void SetBaseIndex(int index) { base = index; }
  bool Owns() const { return owns; }
  void SetOwns(bool value) { owns = value; }

  // Checked access: error 7 outside the vector, error 8 for an empty slot.
  T* At(int index) const;
  T* Last() const;
  bool IsValid(int index) const;
  // Position (plus the base index) of the first slot holding p; -1 if none.
  int IndexOf(const T* p) const;
  // Exchanges two slots (checked as At's positions); 0 when a == b, else 1.
  int Swap(int a, int b);
  // Takes the element out and closes the gap; an index outside the vector
  // changes nothing. An owning vector deletes the element.
  void RemoveAt(int index);
  // Empties the vector and frees the slot array, deleting the elements when
  // deleteElements is set. A vector that could not grow may grow afterwards.
  void Clear(bool deleteElements);

 protected:
  // The slot position of a caller's index; 64 bits, so that no index and
  // base index can overflow it.
  int64_t PositionOf(int index) const;
  // Makes room for n more slots and adds n to count.
  void Expand(int64_t n);
  // Grows by one and moves the slots from pos up by one (pos <= count).
  void OpenSlot(int pos);

  bool owns;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t growth;
  int32_t base = 0;
  T** slots = nullptr;
};

template <class T>
class VectorP : public VectorI<T> {
 public:
  explicit VectorP(int initialCapacity = 10, int growthStep = 10, bool ownsElements = true)
      : VectorI<T>(initialCapacity, growthStep, ownsElements) {}
  ~VectorP() override = default;
  // The vector now holds p. index < 0 appends; an index past the end leaves
  // empty slots in between; an empty slot is filled without moving anything.
  // Returns the slot position (base index not added).
  int Insert(T* p, int index = -1);
};

template <class T>
class VectorS : public VectorI<T> {
 public:
  explicit VectorS(int initialCapacity = 10, int growthStep = 10) : VectorI<T>(initialCapacity, growthStep, true) {}
  ~VectorS() override = default;
  // Inserts a heap copy of value at index (< 0 appends); returns the slot
  // position. An index below the base index or past the end is error 12.
  virtual int Insert(const T& value, int index = -1);
  // Makes this vector a copy of source (base index included).
  void Assign(const VectorS& source);
  VectorS& operator=(const VectorS& source) {
    Assign(source);
    return *this;
  }
};

template <class T>
class VectorPO : public VectorP<T> {
 public:
  explicit VectorPO(int initialCapacity = 10, int growthStep = 10) : VectorP<T>(initialCapacity, growthStep, true) {}
  ~VectorPO() override = default;
};

#include "Vectors.inl"
