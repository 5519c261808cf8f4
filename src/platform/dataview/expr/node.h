#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace fv::expr {

enum class Op : std::uint8_t {
    Text,    // a text literal
    Number,  // a whole-number literal
    Column,
    Argument,
    Page,
    PageCount,
    Today,
    Negate,
    Not,
    Concat,  // a chain of '+', flattened: a + b + c
    Subtract,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    If,
    IsNull,
    Trim,
    Left,
    Right,
    Mid,
    Pos,
};

// One node of a parsed expression. Names are already resolved: Column and Argument carry the
// index the scope gave, Text the index of its literal in Tree::literals.
struct Node {
    Op op = Op::Number;
    int index = -1;          // Column, Argument, Text
    int slot = -1;           // a subtree that occurs more than once: its place in the result cache
    qint64 number = 0;       // Number
    std::vector<Node> args;  // operands, in source order
};

// A parsed expression: its root, its distinct text literals and how many cache slots repeated
// subtrees need.
struct Tree {
    Node root;
    QList<QString> literals;
    int slots = 0;
};

}  // namespace fv::expr
