/*
 * Builds, once, a table of each routine that PK_ALL_MEMBERS lists, in both colour matrices,
 * recording its op, order, depth, range, instruction set and matrix, with a pointer in the one
 * field that fits its function type. AllKernelMembers keeps the table in a function-local static.
 * MembersOf, FindMember and Twin scan it in order, and FindMember ends the process when nothing
 * matches.
 */
#include "kernel_catalog.h"

#include <cstdlib>
#include <cstdio>

namespace {

// Only the four specialisations are defined, so a routine of any other pointer type fails at link
// time rather than landing in a wrong field.
template <class F>
void Assign(KernelMember& m, F f);
template <> void Assign(KernelMember& m, PixelKernelFn f) { m.fn = f; }
template <> void Assign(KernelMember& m, PixelKernelKeyFn f) { m.keyFn = f; }
template <> void Assign(KernelMember& m, PixelKernelAlphaFn f) { m.alphaFn = f; }
template <> void Assign(KernelMember& m, PixelKernelKeyInFn f) { m.keyInFn = f; }

// The two levels make PK_NAME expand before it is turned into a string, so the name holds the
// routine's own name.
#define PK_STR_(x) #x
#define PK_STR(x) PK_STR_(x)

#define CATALOG_ENTRY(op, order, depth, range, isa)                                                  \
    {                                                                                                \
        KernelMember m{std::string(ns) + "::" PK_STR(PK_NAME(op, order, depth, range, isa)),        \
                       KernelOp::op, Order::order, depth, Range::range, Isa::isa, matrix,            \
                       nullptr, nullptr, nullptr, nullptr};                                          \
        Assign(m, matrix == Matrix::Bt601 ? &bt601::PK_NAME(op, order, depth, range, isa)            \
                                          : &bt709::PK_NAME(op, order, depth, range, isa));          \
        all.push_back(m);                                                                            \
    }

std::vector<KernelMember> Build() {
    std::vector<KernelMember> all;
    // All Bt601 members come before all Bt709 ones.
    for (Matrix matrix : {Matrix::Bt601, Matrix::Bt709}) {
        const char* ns = matrix == Matrix::Bt601 ? "bt601" : "bt709";
        PK_ALL_MEMBERS(CATALOG_ENTRY)
    }
    return all;
}

}  // namespace

const std::vector<KernelMember>& AllKernelMembers() {
    // Built on first call; the reference stays valid for the rest of the program.
    static const std::vector<KernelMember> all = Build();
    return all;
}

// Returns copies, in table order.
std::vector<KernelMember> MembersOf(KernelOp op) {
    std::vector<KernelMember> out;
    for (const KernelMember& m : AllKernelMembers())
        if (m.op == op) out.push_back(m);
    return out;
}

const KernelMember& FindMember(KernelOp op, Order order, int depth, Range range, Isa isa, Matrix matrix) {
    for (const KernelMember& m : AllKernelMembers())
        if (m.op == op && m.order == order && m.depth == depth && m.range == range && m.isa == isa &&
            m.matrix == matrix)
            return m;
    // No match ends the process, so callers never get a dangling reference.
    std::fprintf(stderr, "no such kernel member\n");
    std::abort();
}

const KernelMember& Twin(const KernelMember& m, Isa isa) {
    return FindMember(m.op, m.order, m.depth, m.range, isa, m.matrix);
}
