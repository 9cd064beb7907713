/*
 * Checks the catalog: every member has a distinct name and a distinct routine address, and exactly
 * the pointer field for its op's signature is set.
 */
#include <gtest/gtest.h>

#include <set>

#include "kernel_catalog.h"

// Every member exists once per colour matrix, with the signature of its operation.
TEST(KernelCatalog, EveryMemberIsDistinctAndHasItsSignature) {
    const auto& all = AllKernelMembers();
    std::set<std::string> names;
    std::set<const void*> addresses;
    for (const KernelMember& m : all) {
        names.insert(m.name);
        // The first non-null pointer is taken and cast to const void* so routines of different
        // types can share one set.
        const void* f = m.fn ? (const void*)m.fn
                      : m.keyFn ? (const void*)m.keyFn
                      : m.alphaFn ? (const void*)m.alphaFn
                                  : (const void*)m.keyInFn;
        ASSERT_NE(f, nullptr) << m.name;
        addresses.insert(f);
        const bool key = m.op == KernelOp::RgbToYuy2Key, alpha = m.op == KernelOp::Yuy2ToRgb,
                   keyIn = m.op == KernelOp::Yuy2KeyToRgb;
        EXPECT_EQ(m.keyFn != nullptr, key) << m.name;
        EXPECT_EQ(m.alphaFn != nullptr, alpha) << m.name;
        EXPECT_EQ(m.keyInFn != nullptr, keyIn) << m.name;
    }
    EXPECT_EQ(names.size(), all.size());
    // Equal counts mean no two members, in either matrix, share a routine.
    EXPECT_EQ(addresses.size(), all.size());
}
