#pragma once

struct EcDefinition;

// Parser of the edit-check language over the token reader. It builds the syntax
// trees and declarations in the symbol table and reports through ecError/ecWarning.

// 0 when the whole program was read, 1 when parsing was abandoned after a syntax
// error, 2 when the nesting limit was reached ("memory exhausted").
int parseEditChecks();
// Reports a parser message together with the token at which it arose.
void syntaxError(const char *message);

// Global variables of the program, linked through their declaration links.
EcDefinition *ecGlobalsList();
void ecClearGlobalsList();
// The study's default date format declared by the program, or nullptr.
const char *ecDateFormat();
void ecClearDateFormat();

// The parser's stacks hold at most this many entries: parentheses, prefix
// operators, infix operators waiting for their right operand, open statements
// and calls each take some. Deeper input stops with "memory exhausted", as it
// does when the thread's own stack runs low.
constexpr int kEcParserStackLimit = 10000;
