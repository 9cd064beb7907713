// Compile-time choices shared by every kernel implementation.
#pragma once

enum class Order { Bgra, Rgba, Argb, Abgr };
enum class Range { Studio, Full };

// The operation bodies are templates inlined into each named member, so the
// member reads its coefficients at fixed addresses (memory operands).
#define PK_INLINE inline __attribute__((always_inline))

// Channel positions (0..3, memory order) of B, G, R and A in an order.
template <Order O> struct ChannelPos;
template <> struct ChannelPos<Order::Bgra> { static constexpr int B = 0, G = 1, R = 2, A = 3; };
template <> struct ChannelPos<Order::Rgba> { static constexpr int R = 0, G = 1, B = 2, A = 3; };
template <> struct ChannelPos<Order::Argb> { static constexpr int A = 0, R = 1, G = 2, B = 3; };
template <> struct ChannelPos<Order::Abgr> { static constexpr int A = 0, B = 1, G = 2, R = 3; };

// Alpha is the first channel of Argb and Abgr, the last of Bgra and Rgba.
template <Order O> constexpr bool kAlphaFirst = (O == Order::Argb || O == Order::Abgr);

// Size rules, tested before any memory access: 4:2:2 lines hold whole pairs.
PK_INLINE bool Size422Ok(unsigned width, unsigned lines) { return lines != 0 && width >= 2 && (width & 1) == 0; }
PK_INLINE bool Size444Ok(unsigned width, unsigned lines) { return lines != 0 && width != 0; }
