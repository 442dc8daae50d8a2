// Linking and unlinking for the editor's hand-made lists: nodes with Vorgaenger/Nachfolger
// pointers between a list's first and last pointers. The list owns its nodes; they come in and
// go out as unique_ptr. The links stay plain pointers, because a chain of unique_ptr would free
// a long list recursively.
#pragma once

#include <memory>

namespace wirkon::core {

// Appends the node at the end; returns it.
template <class Node>
Node* linkLast(Node*& first, Node*& last, std::unique_ptr<Node> node) {
  Node* n = node.release();
  n->Vorgaenger = last;
  n->Nachfolger = nullptr;
  (last ? last->Nachfolger : first) = n;
  last = n;
  return n;
}

// Inserts the node right after `after` (at the front when `after` is nullptr); returns it.
template <class Node>
Node* linkAfter(Node*& first, Node*& last, Node* after, std::unique_ptr<Node> node) {
  Node* n = node.release();
  n->Vorgaenger = after;
  n->Nachfolger = after ? after->Nachfolger : first;
  (n->Nachfolger ? n->Nachfolger->Vorgaenger : last) = n;
  (after ? after->Nachfolger : first) = n;
  return n;
}

// Takes the node (which must be in the list) out and hands it back.
template <class Node>
std::unique_ptr<Node> unlink(Node*& first, Node*& last, Node* node) {
  (node->Vorgaenger ? node->Vorgaenger->Nachfolger : first) = node->Nachfolger;
  (node->Nachfolger ? node->Nachfolger->Vorgaenger : last) = node->Vorgaenger;
  node->Vorgaenger = node->Nachfolger = nullptr;
  return std::unique_ptr<Node>(node);
}

// Frees every node whose entry `matches`, in list order.
template <class Node, class Pred>
void unlinkIf(Node*& first, Node*& last, Pred matches) {
  for (Node* k = first; k;) {
    Node* next = k->Nachfolger;
    if (matches(*k)) unlink(first, last, k);
    k = next;
  }
}

// Frees every node from the first on.
template <class Node>
void unlinkAll(Node*& first, Node*& last) {
  while (first) unlink(first, last, first);
}

}  // namespace wirkon::core
