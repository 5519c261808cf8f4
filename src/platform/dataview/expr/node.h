#pragma once

#include "platform/db/value.h"

#include <cstdint>
#include <vector>

namespace fv::expr {

enum class Op : std::uint8_t {
    Constant,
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
// index the scope gave.
struct Node {
    Op op = Op::Constant;
    int index = -1;          // Column, Argument
    Value constant;          // Constant
    std::vector<Node> args;  // operands, in source order
};

}  // namespace fv::expr
