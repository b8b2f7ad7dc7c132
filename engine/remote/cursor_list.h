// A singly linked list that owns copies of fixed-size records, with a cursor
// on the node last visited: the pending offers of the rendezvous service and
// the peer table are such lists. Not locked: its owner guards it.
#pragma once

#include <cstddef>
#include <new>

namespace ril {

template <class Record>
class cursor_list {
public:
    struct node {
        Record record;
        node *next;
    };

    cursor_list() = default;
    cursor_list(const cursor_list &) = delete;
    cursor_list &operator=(const cursor_list &) = delete;
    ~cursor_list() { clear(); }

    // Appends a copy of record; false when memory ran out.
    bool append(const Record &record)
    {
        node *n = new (std::nothrow) node{record, nullptr};
        if (!n)
            return false;
        if (tail_)
            tail_->next = n;
        else
            head_ = n;
        tail_ = n;
        size_++;
        return true;
    }

    // Unlinks and frees a node of this list. When it was under the cursor the
    // cursor is cleared (current() is null until the next first()).
    void remove(node *victim)
    {
        node *before = nullptr;
        node *n = head_;
        while (n && n != victim) {
            before = n;
            n = n->next;
        }
        if (!n)
            return;
        (before ? before->next : head_) = n->next;
        if (tail_ == n)
            tail_ = before;
        if (cursor_ == n)
            cursor_ = nullptr;
        delete n;
        size_--;
    }

    // Cursor to the head: its record, or null for an empty list.
    Record *first()
    {
        cursor_ = head_;
        return current();
    }
    // Cursor to the following node: its record, or null at the end (the
    // cursor then stays null).
    Record *next()
    {
        cursor_ = cursor_ ? cursor_->next : nullptr;
        return current();
    }
    // The record under the cursor, or null.
    Record *current() const { return cursor_ ? &cursor_->record : nullptr; }

    // Walking without the cursor: for (node *n = head(); n; n = n->next).
    node *head() const { return head_; }
    size_t size() const { return size_; }

    // Frees every node (iteratively: long lists must not recurse).
    void clear()
    {
        while (head_) {
            node *n = head_;
            head_ = n->next;
            delete n;
        }
        tail_ = cursor_ = nullptr;
        size_ = 0;
    }

private:
    node *head_ = nullptr;
    node *tail_ = nullptr;
    node *cursor_ = nullptr;
    size_t size_ = 0;
};

}  // namespace ril
