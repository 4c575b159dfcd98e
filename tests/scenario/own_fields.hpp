/*
 * Both helpers send a small visitor through the entity's fields, which copies the value out when
 * the name matches. A name that is absent, or belongs to a field of the other type, fails the
 * running test without stopping it, and 0 or an empty text comes back.
 */
#pragma once
// Reads an entity's own fields by their rule names, as state dumps list them.
#include <gtest/gtest.h>

#include <string>

#include "engine/entity.hpp"

namespace orb::test {

inline double ownField(Entity& e, const char* name) {
    struct Reader : FieldVisitor {
        std::string want;
        double value = 0;
        bool found = false;
        void real(const char* n, double& v) override {
            if (want == n) value = v, found = true;
        }
        void text(const char*, std::string&) override {}
    } r;
    r.want = name;
    // An entity may carry no fields; the check below then fails.
    if (e.fields) e.fields->visit(r);
    EXPECT_TRUE(r.found) << "no field " << name;
    return r.value;
}

inline std::string ownText(Entity& e, const char* name) {
    struct Reader : FieldVisitor {
        std::string want, value;
        bool found = false;
        void real(const char*, double&) override {}
        void text(const char* n, std::string& v) override {
            if (want == n) value = v, found = true;
        }
    } r;
    r.want = name;
    if (e.fields) e.fields->visit(r);
    EXPECT_TRUE(r.found) << "no field " << name;
    return r.value;
}

}  // namespace orb::test
