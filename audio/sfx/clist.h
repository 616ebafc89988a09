#pragma once
// An intrusive doubly linked list: the node type derives from CList<T> and
// carries its own links; a CListCtrl<T> is the head of one list. A node is
// on at most one list at a time, and nothing is allocated.
#include "klvr/types.h"

template <typename T>
class CList {
 public:
  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  virtual ~CList() = default;

  T* m_pPrev = nullptr;
  T* m_pNext = nullptr;
};

template <typename T>
class CListCtrl {
 public:
  using node_callback = void (*)(T* node);

  explicit CListCtrl(node_callback callback = nullptr) : m_pCallback(callback) {}
  CListCtrl(const CListCtrl&) = delete;
  CListCtrl& operator=(const CListCtrl&) = delete;
  // Unlinks every node from the head on, handing each to the callback.
  virtual ~CListCtrl() {
    while (T* node = pop_front())
      if (m_pCallback) m_pCallback(node);
  }

  T* head() const { return m_pHead; }
  T* tail() const { return m_pTail; }
  i32 count() const { return m_nCount; }
  bool empty() const { return m_pHead == nullptr; }

  // Links a node that is on no list at the tail.
  void append(T* node) {
    node->m_pPrev = m_pTail;
    node->m_pNext = nullptr;
    if (m_pTail)
      m_pTail->m_pNext = node;
    else
      m_pHead = node;
    m_pTail = node;
    ++m_nCount;
  }

  // Unlinks a node of this list.
  void unlink(T* node) {
    if (node->m_pPrev)
      node->m_pPrev->m_pNext = node->m_pNext;
    else
      m_pHead = node->m_pNext;
    if (node->m_pNext)
      node->m_pNext->m_pPrev = node->m_pPrev;
    else
      m_pTail = node->m_pPrev;
    node->m_pPrev = node->m_pNext = nullptr;
    --m_nCount;
  }

  // The head, unlinked, or null when the list is empty.
  T* pop_front() {
    T* node = m_pHead;
    if (node) unlink(node);
    return node;
  }

  bool contains(const T* node) const {
    for (const T* n = m_pHead; n; n = n->m_pNext)
      if (n == node) return true;
    return false;
  }

 private:
  T* m_pHead = nullptr;
  T* m_pTail = nullptr;
  node_callback m_pCallback = nullptr;
  i32 m_nCount = 0;
};
