/*
 * Checks that each gun's key is "Gun" plus its index and that no two keys are equal: five named
 * keys and eight guns make 13 set entries.
 */
#include "state/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PrefKeysTest, GunKeysAreGunAndTheIndex) {
    std::set<std::string_view> keys = {PrefKeys::Coins, PrefKeys::Currentlevel, PrefKeys::Vlis, PrefKeys::SelectedGun,
                                       PrefKeys::Muted};
    for (int k = 0; k < PrefKeys::GunCount; ++k) {
        EXPECT_EQ(PrefKeys::GunKey(k), "Gun" + std::to_string(k));
        keys.insert(PrefKeys::GunKey(k));
    }
    EXPECT_EQ(keys.size(), 13u) << "every key distinct";
}

}  // namespace
