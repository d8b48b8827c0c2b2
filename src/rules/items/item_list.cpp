/*
 * Builds item lists from data: named keys with counts, plus "auto" and "treasure" elements that
 * are resolved by random rolls while the file is read. The auto form scans the template map for
 * normal templates matching kind, skill and value. The treasure form repeatedly draws a target
 * value, picks a kind from a weighted table row, and chooses a fitting template until about half
 * the value is spent. The remainder is paid as gold. All rolls happen at read time, so the
 * resulting list holds only keys and fixed counts.
 */
#include "rules/items/item_list.h"

#include <algorithm>
#include <limits>

#include "common/exception.h"
#include "common/random.h"
#include "rules/items/item_count.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/read_word.h"
#include "rules/vocabulary/skills.h"

namespace DRAV {

namespace {

// A row applies to targets up to its ceiling. Its weights, indexed by item kind, sum to 100 in
// every row, matching a d100 roll.
struct TreasureKindRow {
    std::uint32_t ceiling;
    std::uint32_t weights[kItemKindCount];
};

// The zero-ceiling row ends the scan in PickTreasureKind.
constexpr TreasureKindRow kTreasureKinds[] = {
    {375, {25, 20, 5, 0, 0, 0, 25, 25, 0, 0, 0}},
    {2000, {15, 10, 5, 0, 0, 0, 40, 20, 10, 0, 0}},
    {10000, {25, 20, 5, 5, 5, 5, 0, 20, 15, 0, 0}},
    {50000, {25, 20, 5, 10, 10, 10, 0, 0, 20, 0, 0}},
    {9999999, {30, 20, 5, 15, 15, 15, 0, 0, 0, 0, 0}},
    {0, {}},
};

// Caps one draw's scale. A draw's target therefore stays within the 9999999 row, and the thrown
// error in PickTreasureKind is never reached from GenerateTreasure.
constexpr std::uint32_t kTreasureValueCap = 400000;
// Draws in a row that find no fitting template before the rest is paid in gold.
constexpr int kTreasureMissLimit = 50;

// Which templates an "auto" selector takes.
struct AutoSelector {
    ItemKind kind;
    bool anySkill = true;
    SkillId skill = SKILL_NONE;
};

std::int32_t RollDieUnsigned(std::uint32_t n) {
    // The clamp keeps a count above the int32 range from turning into a negative number of sides.
    return DRAVCommon::RollDie(static_cast<std::int32_t>(
        std::min<std::uint32_t>(n, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))));
}

bool InValueRange(const CItemTemplate& item, std::uint32_t lowest, std::uint32_t highest) {
    return item.GetValue() >= lowest && item.GetValue() <= highest;
}

// The skill an "auto" selector compares with; SKILL_NONE when the template has none.
SkillId TemplateSkill(const CItemTemplate& item) {
    switch (item.GetKind()) {
        case ITEM_POTION:
        case ITEM_SCROLL:
        case ITEM_WAND:
            if (auto spell = item.GetAttributeOf<CItemAttributeSpell>()) return spell->GetSpell().GetSchool();
            return SKILL_NONE;
        case ITEM_WEAPON:
            if (auto weapon = item.GetAttributeOf<CItemAttributeWeapon>())
                return GetWeaponTypeInfo(weapon->GetWeaponType()).proficiency;
            return SKILL_NONE;
        case ITEM_ARMOR:
            if (auto armor = item.GetAttributeOf<CItemAttributeArmor>()) return armor->GetArmorSkill();
            return SKILL_NONE;
        default:
            return SKILL_NONE;
    }
}

bool Matches(const AutoSelector& selector, const CItemTemplate& item) {
    if (item.GetKind() != selector.kind) return false;
    if (selector.anySkill) return true;
    const SkillId skill = TemplateSkill(item);
    // A template with no skill never matches a specific skill selector.
    return skill != SKILL_NONE && skill == selector.skill;
}

AutoSelector ReadAutoSelector(DRAVCommon::CDataFileReader& reader) {
    AutoSelector selector;
    // A bare kind word selects every skill; a pair holds the kind and a skill, or "0" for any
    // skill.
    if (!reader.BeginGroup(2, false)) {
        selector.kind = ReadItemKind(reader);
        return selector;
    }
    selector.kind = ReadItemKind(reader);
    const SkillId skill = ReadParsedWord(reader, "a skill or 0", [](const std::string& word) {
        return word == "0" ? SKILL_NONE : ParseSkill(word);
    });
    selector.anySkill = skill == SKILL_NONE;
    selector.skill = skill;
    return selector;
}

}  // namespace

void ReadItemList(DRAVCommon::CDataFileReader& reader, const ItemTemplateMap& items, ItemList& list,
                  bool requireDefined) {
    if (!reader.IsBlock("items")) return;
    const auto readKey = [&](const char* what) {
        // The line is captured before the key is read, so an undefined key is reported on its own
        // line.
        const std::uint32_t line = requireDefined ? reader.GetLine() : 0;
        std::string key = ReadKeyOrEmpty(reader, what);
        if (requireDefined && !FindItemTemplate(items, key))
            reader.FailAt({reader.GetSourceName(), line}, DRAV_ERR_BAD_DATA, "item \"" + key + "\" is not defined");
        return key;
    };
    reader.BeginBlock("items");
    while (!reader.AtBlockEnd()) {
        if (reader.IsBlock("auto")) {
            ReadAutoItems(reader, items, list);
        } else if (reader.IsBlock("treasure")) {
            ReadTreasure(reader, items, list);
        } else if (reader.IsBlock("item")) {
            reader.BeginBlock("item");
            ItemListEntry entry;
            entry.key = readKey("an item key");
            entry.count = ReadItemCount(reader);
            list.push_back(std::move(entry));
            reader.EndBlock();
        } else if (reader.IsWord("0")) {
            // An absent pair; whatever follows is read as an entry of its own.
            reader.Advance();
        } else if (reader.BeginGroup(2, false)) {
            ItemListEntry entry;
            entry.key = readKey("an item key");
            entry.count = ReadItemCount(reader);
            list.push_back(std::move(entry));
        } else {
            // A bare key stands for a count of 1.
            list.push_back({readKey("an item key or an item list entry"), 1});
        }
    }
    reader.EndBlock();
}

void ReadAutoItems(DRAVCommon::CDataFileReader& reader, const ItemTemplateMap& items, ItemList& list) {
    reader.BeginBlock("auto");
    // A bare "0" is a fixed count of none, not an absent group: the group forms of
    // the amount and the range never stand for zero here.
    std::uint32_t fixedCount = 0;
    std::uint32_t chance = 0;
    std::uint32_t die = 1;
    // The pair form is a percent chance and a die. For example, "30 4" gives each matching
    // template a 30 in 100 chance of 1 to 4 items, and none otherwise.
    if (reader.BeginGroup(2, false)) {
        chance = reader.ReadUInt(0, 100, "a chance in a hundred");
        // A random count is 1 to the die.
        die = ReadItemCount(reader);
    } else {
        fixedCount = ReadItemCount(reader);
    }
    // Two numbers are read next, whatever BeginGroup returns.
    reader.BeginGroup(2, false);
    const std::uint32_t lowest = reader.ReadUInt(0, kMostGold, "a lowest value");
    // The highest value is bounded below by the lowest, so the range is never reversed.
    const std::uint32_t highest = reader.ReadUInt(lowest, kMostGold, "a highest value");

    while (!reader.AtBlockEnd()) {
        const AutoSelector selector = ReadAutoSelector(reader);
        // Every selector rescans the whole map in key order, so a template matched by two
        // selectors is listed twice.
        for (const auto& [key, item] : items) {
            if (!item || !item->HasFlag(ITEMFLAG_NORMAL) || !InValueRange(*item, lowest, highest)) continue;
            if (!Matches(selector, *item)) continue;
            std::uint32_t count = fixedCount;
            // A chance of 0 never rolls and a chance of 100 always succeeds. fixedCount is 0
            // whenever a chance was read, so the count is just the die roll.
            if (chance != 0 && static_cast<std::uint32_t>(DRAVCommon::RollDie(100)) <= chance)
                count = static_cast<std::uint32_t>(RollDieUnsigned(die)) + fixedCount;
            // Templates whose count comes out 0 are left out of the list entirely.
            if (count != 0) list.push_back({key, count});
        }
    }
    reader.EndBlock();
}

void ReadTreasure(DRAVCommon::CDataFileReader& reader, const ItemTemplateMap& items, ItemList& list) {
    reader.BeginBlock("treasure");
    // What items do not take of it is paid as one stack of gold.
    const std::uint32_t value = ReadItemCount(reader, "a treasure value");
    reader.EndBlock();
    GenerateTreasure(items, list, value);
}

void GenerateTreasure(const ItemTemplateMap& items, ItemList& list, std::uint32_t value) {
    const std::uint32_t half = value / 2;
    int misses = 0;
    // The loop stops once value falls to half or less, to 100 or less, or after 50 draws in a row
    // with no fitting template. A miss spends nothing.
    while (value > half && value > 100 && misses < kTreasureMissLimit) {
        const std::uint32_t cap = std::min(value, kTreasureValueCap);
        // The target runs from cap/10 + 1 to cap. For example, with 1000 left the target runs from
        // 101 to 1000. A fitting item is worth at most the target, so the subtraction below cannot
        // go below zero.
        const std::uint32_t target = static_cast<std::uint32_t>(RollDieUnsigned(cap * 9 / 10)) + cap / 10;
        const ItemKind kind = PickTreasureKind(target);
        std::vector<const ItemTemplateMap::value_type*> fitting;
        for (const auto& entry : items) {
            const auto& item = entry.second;
            if (item && item->GetKind() == kind && item->HasFlag(ITEMFLAG_NORMAL) &&
                InValueRange(*item, target / 10, target))
                fitting.push_back(&entry);
        }
        if (fitting.empty()) {
            ++misses;
            continue;
        }
        misses = 0;
        // The index assumes the die rolls 1 to its sides, so subtracting 1 picks among all fitting
        // templates.
        const auto& chosen = *fitting[static_cast<std::size_t>(RollDieUnsigned(fitting.size()) - 1)];
        list.push_back({chosen.first, 1});
        value -= chosen.second->GetValue();
    }
    // Gold is always appended, even when value is 0.
    list.push_back({kGoldItemKey, value});
}

ItemKind PickTreasureKind(std::uint32_t target) {
    const TreasureKindRow* row = kTreasureKinds;
    while (row->ceiling != 0 && row->ceiling < target) ++row;
    if (row->ceiling == 0)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "no treasure kind for a value of " + std::to_string(target));
    std::uint32_t roll = static_cast<std::uint32_t>(DRAVCommon::RollDie(100));
    for (int kind = 0; kind < kItemKindCount; ++kind) {
        // For example, a roll of 47 in the first row: 47 > 25 leaves 22, 22 > 20 leaves 2, and 2 ≤
        // 5 gives kind 2.
        if (roll <= row->weights[kind]) return static_cast<ItemKind>(kind);
        roll -= row->weights[kind];
    }
    throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "treasure kind weights add up to less than the roll");
}

}  // namespace DRAV
