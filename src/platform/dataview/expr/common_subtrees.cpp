/*
 * Finds operations that occur more than once in an expression tree and gives equal ones the same
 * cache slot. collect() builds a structural key for each node from its operands' keys and lists
 * the nodes that have operands; shareCommonSubtrees() counts the keys, then numbers the repeated
 * ones from 0 in the order they are met.
 */
#include "platform/dataview/expr/common_subtrees.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace fv::expr {

namespace {

// A text naming the subtree's structure: equal texts, equal subtrees.
QString collect(Node &n, std::vector<std::pair<QString, Node *>> *operations) {
    QString key = QString::number(static_cast<int>(n.op));
    switch (n.op) {
        case Op::Number:
            return key + u'#' + QString::number(n.number);
        case Op::Text:
        case Op::Column:
        case Op::Argument:
            return key + u'#' + QString::number(n.index);
        default:
            break;
    }
    key += u'(';
    for (Node &arg : n.args)
        key += collect(arg, operations) + u',';
    key += u')';
    // A node without operands is not listed, so it gets no slot here however often it occurs.
    if (!n.args.empty())
        operations->emplace_back(key, &n);
    return key;
}

}  // namespace

int shareCommonSubtrees(Node &root) {
    std::vector<std::pair<QString, Node *>> operations;
    collect(root, &operations);
    QHash<QString, int> occurrences;
    for (const auto &[key, node] : operations)
        ++occurrences[key];
    QHash<QString, int> slots;
    for (const auto &[key, node] : operations) {
        if (occurrences.value(key) < 2)
            continue;
        int slot = slots.value(key, -1);
        if (slot < 0) {
            slot = int(slots.size());
            slots.insert(key, slot);
        }
        node->slot = slot;
    }
    return int(slots.size());
}

}  // namespace fv::expr
