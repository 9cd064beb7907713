// The walk every member shares: the size test, the steps a width selects,
// each line with the skips after it, and emms before the result. The
// operations supply only what one step does (a step body).
#pragma once

#include <mmintrin.h>

#include <cstdint>

#include "kernel_common.h"

// Where the current pixel starts in each plane, the bytes a pixel takes
// there and the skip added after each line. Planes are numbered as the
// operation's step body reads them.
template <int... kBytesPerPixel>
struct Planes {
    static constexpr int kCount = sizeof...(kBytesPerPixel);
    static constexpr int kBytes[kCount] = {kBytesPerPixel...};

    uint8_t* at[kCount];
    int skip[kCount];

    template <int Pixels>
    PK_INLINE void Advance() {
        for (int i = 0; i < kCount; ++i) at[i] += Pixels * kBytes[i];
    }
    // The same planes `Pixels` further on.
    template <int Pixels>
    PK_INLINE Planes Ahead() const {
        Planes p = *this;
        p.template Advance<Pixels>();
        return p;
    }
    PK_INLINE void NextLine() {
        for (int i = 0; i < kCount; ++i) at[i] += skip[i];
    }
    // Asks for the same bytes of every plane one line further on (lineStep:
    // a line's bytes plus its skip, per plane), so that the next line is on
    // its way while this one is converted. A walk that skips lines, as each
    // field of a frame does, otherwise waits on memory the prefetchers have
    // not seen coming. A prefetch never faults, past the last line neither.
    PK_INLINE void PrefetchNextLine(const int* lineStep) const {
        for (int i = 0; i < kCount; ++i)
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at[i]) + lineStep[i]));
    }
};

// A plane's first byte as the walk holds it; source planes are only read.
PK_INLINE uint8_t* InPlane(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }
PK_INLINE uint8_t* OutPlane(void* p) { return static_cast<uint8_t*>(p); }

// Lines of 4:2:2 planes hold whole pairs; 4:4:4:4 lines any width.
enum class Sampling { k422, k444 };

namespace line_walk {

// The main steps of a line. A body with kTogether 2 takes them two at a
// time (One for the odd one left): the pair may share work, such as the
// final packs; each step still loads and stores only its own bytes. Its
// loads are issued one round early, so that they are under way while the
// round before is converted. A body with kTogether 1 takes them one by one
// (on MMX the early load would cost a register copy per step). Pairs also
// prefetch each plane one line ahead.
template <int Main, class Body, class P>
PK_INLINE void MainSteps(const Body& body, P& p, unsigned steps, const int* lineStep) {
    if constexpr (Body::kTogether == 2) {
        unsigned rounds = steps / 2;
        if (rounds != 0) {
            auto a = body.Load(p);
            auto b = body.Load(p.template Ahead<Main>());
            for (;;) {
                p.PrefetchNextLine(lineStep);
                const P next = p.template Ahead<2 * Main>();
                const bool more = --rounds != 0;
                // The last round loads nothing ahead: the line may end there.
                const auto nextA = more ? body.Load(next) : a;
                const auto nextB = more ? body.Load(next.template Ahead<Main>()) : b;
                body.Two(a, b, p);
                p = next;
                if (!more) break;
                a = nextA;
                b = nextB;
            }
        }
        if (steps & 1) {
            body.One(body.Load(p), p);
            p.template Advance<Main>();
        }
    } else {
        for (; steps != 0; --steps) {
            body.One(body.Load(p), p);
            p.template Advance<Main>();
        }
    }
}

// A short step of `Pixels` pixels where the width has that bit.
template <int Pixels, class Body, class P>
PK_INLINE void ShortStep(const Body& body, P& p, unsigned width) {
    if (width & Pixels) {
        body.template Short<Pixels>(p);
        p.template Advance<Pixels>();
    }
}

}  // namespace line_walk

// One member: test the size (before any memory access and before a SIMD
// register is touched; makeBody runs only after it), then for each line
// width / Main main steps, a step of 2 pixels where width mod 4 is 2 or 3
// (Main 4 only) and one of 1 pixel where the width is odd (4:4:4:4 only),
// then the skips. The register file is left ready for x87 code.
template <int Main, Sampling S, class P, class MakeBody>
PK_INLINE int WalkLines(P planes, unsigned width, unsigned lines, MakeBody makeBody) {
    static_assert(Main == 2 || Main == 4, "main steps of 2 or 4 pixels");
    if (!(S == Sampling::k422 ? Size422Ok(width, lines) : Size444Ok(width, lines))) return -1;
    const auto body = makeBody();
    const unsigned mainSteps = width / Main;
    int lineStep[P::kCount];
    for (int i = 0; i < P::kCount; ++i) lineStep[i] = static_cast<int>(width) * P::kBytes[i] + planes.skip[i];
    do {
        line_walk::MainSteps<Main>(body, planes, mainSteps, lineStep);
        if constexpr (Main == 4) line_walk::ShortStep<2>(body, planes, width);
        if constexpr (S == Sampling::k444) line_walk::ShortStep<1>(body, planes, width);
        planes.NextLine();
    } while (--lines != 0);
    _mm_empty();
    return 0;
}
