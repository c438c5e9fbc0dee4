// The bulk drivers' lists of the sample law database (data/sample/acts.txt).
// Made by build_sample_db --print-lists; rebuild it when the sample acts change.
#include "core/bulk_drivers.h"

namespace core {

// Returns a function-local static built on the first call and shared by every later call. Its nine
// entries are exactly the union of the two encrypt lists below, in another order.
const std::vector<PreparationEntry>& decryptAllTablesList() {
    static const std::vector<PreparationEntry> list = {
        {"qjnhkoeur0", "O3SH VOPS4zYn1yzwjO4LJwpLIGuaBjl53wSpc=="},
        {"rcmqmttd88", "toeLg1O36B Ir1efuRf87C6oOJJKtZRU5CIYpc=="},
        {"rn5unvatpg", "OgiqgxvxSBg2qWBcuRbHL36XupFKuVOc6ChQpc=="},
        {"dqxryon8j1", "MHiLaRvfOGhGMIOHuU0ELIdBuoamtxje8Cjmpc=="},
        {"g5wd6d4y1l", "Mg7YaFOl50X2qVu7bkIVHiUmOJyu ZWUMz Epc=="},
        {"ue3zbagl3q", "MWCnhkOiNIvZqmUfb0WLLzhBzJmn5kS95AIMpc=="},
        {"2vdhldsun7", "tWC2gxWg60gYzGxdxiO8KfcvNGJHaTfg6AMipc=="},
        {"7hf40vzlcs", "to7Bahzx62 KLWdevSSEP32pNKavxjv 7Iwmpc=="},
        {"hd0wtflhbm", "tia2eUrg53dIsGSdbRjMSjd9m4CyaCWaMmjWpc=="},
    };
    return list;
}

// Seven entries: the nine of decryptAllTablesList minus the two in encryptAllTablesForUSCodesList,
// with hd0wtflhbm moved to the front.
const std::vector<PreparationEntry>& encryptAllTablesList() {
    static const std::vector<PreparationEntry> list = {
        {"hd0wtflhbm", "tia2eUrg53dIsGSdbRjMSjd9m4CyaCWaMmjWpc=="},
        {"qjnhkoeur0", "O3SH VOPS4zYn1yzwjO4LJwpLIGuaBjl53wSpc=="},
        {"rcmqmttd88", "toeLg1O36B Ir1efuRf87C6oOJJKtZRU5CIYpc=="},
        {"g5wd6d4y1l", "Mg7YaFOl50X2qVu7bkIVHiUmOJyu ZWUMz Epc=="},
        {"ue3zbagl3q", "MWCnhkOiNIvZqmUfb0WLLzhBzJmn5kS95AIMpc=="},
        {"rn5unvatpg", "OgiqgxvxSBg2qWBcuRbHL36XupFKuVOc6ChQpc=="},
        {"7hf40vzlcs", "to7Bahzx62 KLWdevSSEP32pNKavxjv 7Iwmpc=="},
    };
    return list;
}

// The two entries missing from encryptAllTablesList. Each pairs the same name and second text as
// in decryptAllTablesList.
const std::vector<PreparationEntry>& encryptAllTablesForUSCodesList() {
    static const std::vector<PreparationEntry> list = {
        {"dqxryon8j1", "MHiLaRvfOGhGMIOHuU0ELIdBuoamtxje8Cjmpc=="},
        {"2vdhldsun7", "tWC2gxWg60gYzGxdxiO8KfcvNGJHaTfg6AMipc=="},
    };
    return list;
}

}  // namespace core
