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

// Deepest nesting of statements and parentheses, and tallest syntax tree, the
// parser accepts; beyond them it stops with "memory exhausted".
constexpr int kEcMaxNesting = 1000;
constexpr int kEcMaxTreeHeight = 5000;
