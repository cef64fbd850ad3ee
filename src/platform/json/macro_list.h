// Preprocessor plumbing for the field-list macros: applies a macro to each item of a list of up
// to 340 items, and tells a bare member name from a parenthesised (Member, options...) item.
#pragma once

#define KJ_PARENS ()
#define KJ_EXPAND(...) KJ_EXPAND4(KJ_EXPAND4(KJ_EXPAND4(KJ_EXPAND4(__VA_ARGS__))))
#define KJ_EXPAND4(...) KJ_EXPAND3(KJ_EXPAND3(KJ_EXPAND3(KJ_EXPAND3(__VA_ARGS__))))
#define KJ_EXPAND3(...) KJ_EXPAND2(KJ_EXPAND2(KJ_EXPAND2(KJ_EXPAND2(__VA_ARGS__))))
#define KJ_EXPAND2(...) KJ_EXPAND1(KJ_EXPAND1(KJ_EXPAND1(KJ_EXPAND1(__VA_ARGS__))))
#define KJ_EXPAND1(...) __VA_ARGS__

// KJ_FOR_EACH(m, T, a, b, c) -> m(T, a), m(T, b), m(T, c)
#define KJ_FOR_EACH(macro, T, ...) __VA_OPT__(KJ_EXPAND(KJ_FOR_EACH_HELPER(macro, T, __VA_ARGS__)))
#define KJ_FOR_EACH_HELPER(macro, T, a1, ...) \
  macro(T, a1) __VA_OPT__(, KJ_FOR_EACH_AGAIN KJ_PARENS(macro, T, __VA_ARGS__))
#define KJ_FOR_EACH_AGAIN() KJ_FOR_EACH_HELPER

#define KJ_CAT(a, b) KJ_CAT_I(a, b)
#define KJ_CAT_I(a, b) a##b

// 1 when x is a parenthesised group, else 0.
#define KJ_IS_PAREN(x) KJ_IS_PAREN_CHECK(KJ_IS_PAREN_PROBE x)
#define KJ_IS_PAREN_PROBE(...) ~, 1,
#define KJ_IS_PAREN_CHECK(...) KJ_IS_PAREN_CHECK_N(__VA_ARGS__, 0, )
#define KJ_IS_PAREN_CHECK_N(x, n, ...) n

#define KJ_UNPAREN(...) __VA_ARGS__
#define KJ_APPLY(macro, args) macro args
