/*
 * Checks how packed flag numbers are turned into Python expressions made of words joined by |. A
 * table gives a group, a value and the expected text, and a context supplies the record names,
 * item id and action id that some choices depend on. The words are compared as text first. Later
 * the same rows, together with generated single-bit values, go into one Python program that
 * evaluates the words and compares the results with the numbers. A UsedWords gathers the words as
 * they are written, and the definitions made from it must stand before the expressions in that
 * program.
 */
#include "converters/flag_words.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// The lists the cases name records from, as the names mode hands them over:
// an empty view (or a name a build would not bind alike) is no name.
constexpr std::string_view kSkins[] = {"man",  "woman", "orc", "elf",   "",
                                       "hero", "dwarf", "man", "undead"};
// The position in the list is the number looked up: icon_town stands at 1, so 0x406401 gives
// icon_town|pf_town. Slot 2 is empty and slot 3 has a capital letter, so both values stay numbers.
constexpr std::string_view kMapIcons[] = {"icon_player", "icon_town", "",
                                          "icon_Castle", "icon_bandit"};
// Slot 0 has a name, yet a DialogSpeaker value of 0 is expected as plain 0, not as trp_player.
constexpr std::string_view kTroops[] = {"trp_player", "trp_merchant", "",
                                        "trp_guard"};
// Two entries are enough to have a value past the end: 0x20001 gives pt_caravan, while 0x20005
// keeps its 5 beside party_tpl.
constexpr std::string_view kTemplates[] = {"pt_looters", "pt_caravan"};
// A scene number of 0 is left out of the words, so 0x30000 is expected as entry(3) without
// scn_random. The gap at 2 makes 0x50002 end in a plain 2.
constexpr std::string_view kScenes[] = {"scn_random", "scn_town_1", "",
                                        "scn_castle_center"};

// The arrays have static storage, so a context that refers to them stays valid after it is
// returned. The item and action ids keep their defaults here and are set per case.
FlagContext listsContext() {
  FlagContext context;
  context.skinNames = kSkins;
  context.mapIcons = kMapIcons;
  context.troops = kTroops;
  context.partyTemplates = kTemplates;
  context.scenes = kScenes;
  return context;
}

// One row of input and its expected text. The defaults let a row name the ids only where its group
// looks at them. Generated rows leave `words` empty, because there the value itself is what gets
// compared.
struct Case {
  FlagGroup group;
  std::uint64_t value;
  std::string_view words;
  std::string_view itemId = {};
  std::string_view actionId = {};
  bool withoutLists = false; // a modification without the list files
};

// Without the lists a default context is used, which changes the outcome for the same number:
// troop value 0x2 is tf_orc with kSkins but tf_undead without it. The ids are set in both cases,
// so a row can combine them with either context.
FlagContext contextOf(const Case& c) {
  FlagContext context = c.withoutLists ? FlagContext() : listsContext();
  context.itemId = c.itemId;
  context.actionId = c.actionId;
  return context;
}

using G = FlagGroup;

// clang-format off
const std::vector<Case> kCases = {
    // Troops: the skin field (0 silent, 1 tf_female, from 2 the skins.txt
    // id), two aliases, bits.
    {G::TroopFlags, 16777232, "tf_hero|tf_guarantee_horse"},
    {G::TroopFlags, 0x1, "tf_female"},
    {G::TroopFlags, 0x11, "tf_hero|tf_female"},
    {G::TroopFlags, 0x2, "tf_orc"},
    {G::TroopFlags, 0x2, "tf_undead", {}, {}, true},
    {G::TroopFlags, 0x13, "tf_hero|tf_elf"},
    {G::TroopFlags, 0x6, "tf_dwarf"},
    {G::TroopFlags, 0x4, "4"},            // skin without a name
    {G::TroopFlags, 0x15, "tf_hero|5"},   // tf_hero is a bit of its own
    {G::TroopFlags, 0x7, "7"},            // tf_male is skin 0
    {G::TroopFlags, 0x8, "8"},            // tf_undead is skin 2
    {G::TroopFlags, 0xc, "0xc"},          // past the skins
    {G::TroopFlags, 0x3, "3", {}, {}, true},
    {G::TroopFlags, 0x7f00000, "tf_guarantee_all"},
    {G::TroopFlags, 0x3f00010, "tf_hero|tf_guarantee_all_wo_ranged"},
    {G::TroopFlags, 0xff00010, "tf_hero|tf_guarantee_polearm|tf_guarantee_all"},
    {G::TroopFlags, 0x20000010, "tf_hero|0x20000000"},
    {G::TroopFlags, 0x8000000000000010, "tf_hero|0x8000000000000000"},
    {G::TroopFlags, 0, "0"},
    // Troop site: scene, then entry point.
    {G::TroopSite, 0x1, "scn_town_1"},
    {G::TroopSite, 0x30001, "scn_town_1|entry(3)"},
    {G::TroopSite, 0x30000, "entry(3)"},
    {G::TroopSite, 0x50002, "entry(5)|2"},
    {G::TroopSite, 0x3, "scn_castle_center"},
    {G::TroopSite, 0x9, "9"},
    {G::TroopSite, 0x1, "1", {}, {}, true},
    {G::TroopSite, 0x1000001, "scn_town_1|0x1000000"},
    {G::TroopSite, 0, "0"},
    // An inventory pair's modifier index.
    {G::TroopInventoryModifier, 0, "imod_plain"},
    {G::TroopInventoryModifier, 36, "imod_champion"},
    {G::TroopInventoryModifier, 42, "imod_large_bag"},
    {G::TroopInventoryModifier, 43, "0x2b"},
    // Items: type and attach fields, kill info as a shift, four bits whose
    // name depends on the type.
    {G::ItemFlags, 12582914, "itp_type_one_handed_wpn|itp_primary|itp_secondary"},
    {G::ItemFlags, 0x10001, "itp_merchandise|itp_type_horse"},
    {G::ItemFlags, 0x100000d, "itp_type_body_armor|itp_covers_legs"},
    {G::ItemFlags, 0xc100000c, "itp_type_head_armor|itp_covers_head|itp_fit_to_head|itp_doesnt_cover_hair"},
    {G::ItemFlags, 0xe1000004, "itp_type_polearm|itp_couchable|itp_offset_lance|itp_can_penetrate_shield|itp_next_item_as_melee"},
    {G::ItemFlags, 0xa1000005, "itp_type_arrows|itp_couchable|itp_can_penetrate_shield|itp_civilian"},
    {G::ItemFlags, 0x1000007, "itp_type_shield|itp_covers_legs"},
    {G::ItemFlags, 0x80000000, "itp_covers_head"},
    {G::ItemFlags, 0xf0d, "itp_type_body_armor|itp_attach_armature"},
    {G::ItemFlags, 0x402, "itp_type_one_handed_wpn|0x400"},
    {G::ItemFlags, 0x300000000000011, "itp_type_musket|(3<<56)"},
    {G::ItemFlags, 0x10015, "itp_merchandise|0x15"},
    {G::ItemFlags, 0x8000000100000002, "itp_crush_through|itp_type_one_handed_wpn|0x8000000000000000"},
    {G::ItemFlags, 0, "0"},
    // Capabilities: fields, overlapping aliases (bit 63 in most), bits.
    {G::ItemCapabilities, 9223388529554358287u, "itc_longsword"},
    {G::ItemCapabilities, 201326848, "itc_greatlance"},
    {G::ItemCapabilities, 4222124851990272, "itc_staff"},
    {G::ItemCapabilities, 0x80000f00018000e0, "itc_cut_two_handed|itc_parry_onehanded"},
    {G::ItemCapabilities, 0x30020001, "itcf_thrust_onehanded|itcf_throw_knife|itcf_carry_dagger_front_left"},
    {G::ItemCapabilities, 0x8000080000, "itcf_shoot_musket|itcf_reload_musket"},
    {G::ItemCapabilities, 0xf000070000, "itcf_shoot_pistol|0xf000000000"},
    {G::ItemCapabilities, 0x7f0000000, "0x7f0000000"},
    {G::ItemCapabilities, 0x8000000000000000, "itcf_force_64_bits"},
    {G::ItemCapabilities, 0, "0"},
    // Item modifiers: greedy aliases, imodbits_mace by the item's id.
    {G::ItemModifiers, 0, "imodbits_none"},
    {G::ItemModifiers, 262164, "imodbits_axe", "itm_war_axe"},
    {G::ItemModifiers, 262164, "imodbits_mace", "itm_spiked_mace"},
    {G::ItemModifiers, 262164, "imodbits_mace", "itm_club"},
    {G::ItemModifiers, 262164, "imodbits_mace", "itm_warhammer"},
    {G::ItemModifiers, 110595670016, "imodbits_horse_basic|imodbit_champion"},
    {G::ItemModifiers, 704643238, "imodbits_plate"},
    {G::ItemModifiers, 0x1, "imodbit_plain"},
    {G::ItemModifiers, 0x4000000000000, "0x4000000000000"},
    // A mesh's bits: the ixmesh field, then as the item modifiers.
    {G::ItemMeshBits, 0x1000000000000000, "ixmesh_inventory"},
    {G::ItemMeshBits, 0x3000000000040014, "ixmesh_carry|imodbits_mace", "itm_maul"},
    {G::ItemMeshBits, 0x4000000000000000, "0x4000000000000000"},
    {G::ItemMeshBits, 0xf000000000000000, "0xf000000000000000"},
    {G::ItemMeshBits, 0, "0"},
    // Scenes.
    {G::SceneFlags, 256, "sf_generate"},
    {G::SceneFlags, 0x301, "sf_indoors|sf_generate|sf_randomize"},
    {G::SceneFlags, 0x4, "4"},
    {G::SceneFlags, 0, "0"},
    // Parties: pf_town and the like over the whole value first, the icon.
    {G::PartyFlags, 1048576, "pf_limit_members"},
    {G::PartyFlags, 0x406401, "icon_town|pf_town"},
    {G::PartyFlags, 0x405404, "icon_bandit|pf_castle"},
    {G::PartyFlags, 2114560, "pf_village"},
    {G::PartyFlags, 0x606400, "pf_town|pf_hide_defenders"},
    {G::PartyFlags, 0x1400, "pf_is_static|pf_label_medium"},
    {G::PartyFlags, 0x7000, "pf_always_visible|0x3000"},
    {G::PartyFlags, 0x14000004000000, "pf_civilian|carries_goods(20)"},
    {G::PartyFlags, 0x300000000000000, "(3<<56)"},
    {G::PartyFlags, 0x2, "2"},
    {G::PartyFlags, 0x3, "3"},      // icon_Castle: not a plain lower-case name
    {G::PartyFlags, 0x7, "7"},      // past the icons
    {G::PartyFlags, 0x1, "1", {}, {}, true},
    {G::PartyFlags, 0x100, "pf_disabled"},
    {G::PartyFlags, 0, "0"},
    // Party templates: no aliases.
    {G::PartyTemplateFlags, 0x406400, "pf_label_large|pf_is_static|pf_always_visible|pf_show_faction"},
    {G::PartyTemplateFlags, 0x5000000000001, "icon_town|carries_goods(5)"},
    {G::PartyTemplateFlags, 0, "0"},
    // Personality: the four aliases only as the whole value.
    {G::Personality, 137, "soldier_personality"},
    {G::Personality, 7, "merchant_personality"},
    {G::Personality, 11, "escorted_merchant_personality"},
    {G::Personality, 312, "bandit_personality"},
    {G::Personality, 0x88, "courage_8|aggressiveness_8"},
    {G::Personality, 0x23, "aggressiveness_2|3"},
    {G::Personality, 0x105, "courage_5|banditness"},
    {G::Personality, 0x1000, "0x1000"},
    {G::Personality, 0, "0"},
    // Party AI behaviour.
    {G::PartyAiBehavior, 0, "ai_bhvr_hold"},
    {G::PartyAiBehavior, 4, "ai_bhvr_attack_party"},
    {G::PartyAiBehavior, 11, "ai_bhvr_driven_by_party"},
    {G::PartyAiBehavior, 12, "0xc"},
    // Stacks.
    {G::MemberFlags, 1, "pmf_is_prisoner"},
    {G::MemberFlags, 31, "pmf_is_prisoner|0x1e"},
    {G::MemberFlags, 0, "0"},
    // Factions: the rating byte holds 100 - the rating.
    {G::FactionFlags, 0x5a01, "ff_always_hide_label|max_player_rating(10)"},
    {G::FactionFlags, 0xc800, "max_player_rating(-100)"},
    {G::FactionFlags, 0x6400, "max_player_rating(0)"},
    {G::FactionFlags, 0x10000, "0x10000"},
    {G::FactionFlags, 0, "0"},
    // Quests.
    {G::QuestFlags, 3, "qf_show_progression|qf_random_quest"},
    {G::QuestFlags, 4, "4"},
    // Menus: the text colour in hexadecimal.
    {G::MenuFlags, 0xff00000000000001, "mnf_join_battle|menu_text_color(0xff000000)"},
    {G::MenuFlags, 0x1210, "mnf_auto_enter|mnf_scale_picture|mnf_disable_all_keys"},
    {G::MenuFlags, 0x500000000, "menu_text_color(0x5)"},
    {G::MenuFlags, 0, "0"},
    // Scene props: bits 20 to 27 are hit points only when destructible.
    {G::ScenePropFlags, 0x7808000, "sokf_destructible|spr_hit_points(120)"},
    {G::ScenePropFlags, 0x300000, "sokf_enforce_shadows|sokf_dont_move_agent_over"},
    {G::ScenePropFlags, 0x400000, "0x400000"},
    {G::ScenePropFlags, 0x20108000, "sokf_destructible|spr_use_time(2)|spr_hit_points(1)"},
    {G::ScenePropFlags, 0xff0000000, "spr_use_time(255)"},
    {G::ScenePropFlags, 0x1000b, "sokf_moveable|sokf_type_ladder"},
    {G::ScenePropFlags, 0x4, "4"},
    {G::ScenePropFlags, 0, "0"},
    // Mission templates.
    {G::MissionTemplateFlags, 1, "mtf_arena_fight"},
    {G::MissionTemplateFlags, 0x10112, "mtf_battle_mode|mtf_commit_casualties|mtf_no_blood|mtf_synch_inventory"},
    {G::MissionTemplateFlags, 4, "4"},
    {G::MissionTemplateType, 8, "charge"},
    {G::MissionTemplateType, 0, "0"},
    {G::MissionTemplateType, 11, "0xb"},
    // Entries: the team stored as t + 1; aliases over the no_* bits.
    {G::EntrySpawnFlags, 0x1010, "mtef_visitor_source|mtef_team_0"},
    {G::EntrySpawnFlags, 0x2680, "mtef_attackers|mtef_leader_only|mtef_team_1"},
    {G::EntrySpawnFlags, 0x700, "mtef_regulars_only|mtef_no_regulars"},
    {G::EntrySpawnFlags, 0x7000, "0x7000"},
    {G::EntrySpawnFlags, 0, "0"},
    {G::EntryAlterFlags, 268435727, "af_castle_lord"},
    {G::EntryAlterFlags, 511, "af_override_everything"},
    {G::EntryAlterFlags, 0x100001ff, "af_override_everything|af_require_civilian"},
    {G::EntryAlterFlags, 0x3bf, "af_override_all|af_override_fullhelm"},
    {G::EntryAlterFlags, 0x11, "af_override_weapon_0|af_override_head"},
    {G::EntryAlterFlags, 0x400, "0x400"},
    {G::EntryAlterFlags, 0, "0"},
    {G::EntryAiFlags, 0x13, "aif_start_alarmed|3"},
    {G::EntryAiFlags, 0x10, "aif_start_alarmed"},
    {G::EntryAiFlags, 0x105, "0x105"},
    {G::EntryAiFlags, 0, "0"},
    // Sounds: priority and volume fields.
    {G::SoundFlags, 0x881, "sf_2d|sf_priority_8|sf_vol_8"},
    {G::SoundFlags, 0xf0f, "sf_2d|sf_looping|sf_start_at_random_pos|sf_stream_from_hd|sf_vol_15"},
    {G::SoundFlags, 0x100000, "sf_always_send_via_network"},
    {G::SoundFlags, 0x1000, "0x1000"},
    {G::SoundFlags, 0, "0"},
    // Music.
    {G::MusicFlags, 63, "mtf_culture_all"},
    {G::MusicFlags, 0x41, "mtf_culture_1|mtf_looping"},
    {G::MusicFlags, 0x7f, "mtf_culture_all|mtf_looping"},
    {G::MusicFlags, 0x10000000, "mtf_module_track"},
    {G::MusicFlags, 0x4000000, "0x4000000"},
    {G::MusicFlags, 0, "0"},
    // Skills: the base attribute's zero is written.
    {G::SkillFlags, 0, "sf_base_att_str"},
    {G::SkillFlags, 0x10, "sf_base_att_str|sf_effects_party"},
    {G::SkillFlags, 0x102, "sf_base_att_int|sf_inactive"},
    {G::SkillFlags, 3, "sf_base_att_cha"},
    {G::SkillFlags, 5, "5"},
    // The small groups.
    {G::MeshFlags, 1, "render_order_plus_1"},
    {G::MeshFlags, 2, "2"},
    {G::ParticleFlags, 0x300, "psf_billboard_drop"},
    {G::ParticleFlags, 0x1212, "psf_billboard_3d|psf_global_emit_dir|psf_always_emit|psf_randomize_rotation"},
    {G::PresentationFlags, 3, "prsntf_read_only|prsntf_manual_end_only"},
    {G::PresentationFlags, 0xa0, "0xa0"},
    {G::MapIconFlags, 1, "mcn_no_shadow"},
    {G::MapIconFlags, 0, "0"},
    {G::SkinFlags, 1, "skf_use_morph_key_10"},
    {G::SkinFlags, 7, "skf_use_morph_key_70"},
    {G::SkinFlags, 8, "8"},
    {G::PostfxFlags, 1, "fxf_highhdr"},
    {G::PostfxFlags, 0, "0"},
    // Actions.
    {G::ActionFlags, 0x10000100, "acf_enforce_lowerbody|acf_anim_length(16)"},
    {G::ActionFlags, 0x200003, "acf_rot_vertical_sword|acf_align_with_ground|acf_synch_with_horse"},
    {G::ActionFlags, 0x300000, "0x300000"},
    // Master flags: a shared priority named by the action's id.
    {G::ActionMasterFlags, 2, "amf_priority_jump", {}, "jump"},
    {G::ActionMasterFlags, 2, "amf_priority_ride", {}, "ride_1"},
    {G::ActionMasterFlags, 15, "amf_priority_defend_parry", {}, "defend_parry_keep"},
    {G::ActionMasterFlags, 15, "amf_priority_parried", {}, "parried_1"},
    {G::ActionMasterFlags, 15, "amf_priority_blocked", {}, "blocked_1"},
    {G::ActionMasterFlags, 15, "amf_priority_throw", {}, "throw_stone"},
    {G::ActionMasterFlags, 33, "amf_priority_kick", {}, "kick_right"},
    {G::ActionMasterFlags, 33, "amf_priority_jump_end", {}, "jump_end"},
    {G::ActionMasterFlags, 0x200600a, "amf_priority_attack|amf_play|amf_rider_rot_thrust"},
    {G::ActionMasterFlags, 3, "3"},
    {G::ActionMasterFlags, 0x400, "0x400"},
    {G::ActionMasterFlags, 0xc000, "0xc000"},
    {G::ActionMasterFlags, 0, "0"},
    // Sequences: blend values stored as n + 1, shared names by the id.
    {G::SequenceFlags, 4, "blend_in_walk", {}, "walk_forward"},
    {G::SequenceFlags, 4, "blend_in_walk", {}, "run_forward"},
    {G::SequenceFlags, 4, "blend_in_defense", {}, "defend_up"},
    {G::SequenceFlags, 4, "arf_blend_in_3", {}, "stand"},
    {G::SequenceFlags, 2, "blend_in_continue", {}, "release_overswing"},
    {G::SequenceFlags, 2, "arf_blend_in_1", {}, "stand"},
    {G::SequenceFlags, 6, "blend_in_release", {}, "release_thrust"},
    {G::SequenceFlags, 6, "blend_in_parry", {}, "parried_1"},
    {G::SequenceFlags, 6, "arf_blend_in_5", {}, "attack"},
    {G::SequenceFlags, 7, "blend_in_ready", {}, "ready_bow"},
    {G::SequenceFlags, 0x10000121, "arf_cyclic|arf_blend_in_32|arf_make_walk_sound"},
    {G::SequenceFlags, 0x22, "0x22"},
    {G::SequenceFlags, 0x8000000, "0x8000000"},
    // Dialog speakers: troops, or party templates with party_tpl.
    {G::DialogSpeaker, 0x10fff, "anyone|plyr"},
    {G::DialogSpeaker, 0x1, "trp_merchant"},
    {G::DialogSpeaker, 0x40003, "trp_guard|auto_proceed"},
    {G::DialogSpeaker, 0x2, "2"},
    {G::DialogSpeaker, 0x9, "9"},
    {G::DialogSpeaker, 0x20001, "party_tpl|pt_caravan"},
    {G::DialogSpeaker, 0x20005, "party_tpl|5"},
    {G::DialogSpeaker, 0x13000, "plyr|repeat_for_troops"},
    {G::DialogSpeaker, 0x100fff, "anyone|other(trp_merchant)"},
    {G::DialogSpeaker, 0x200001, "trp_merchant|other(2)"},
    {G::DialogSpeaker, 0x8000000000000fff, "anyone|other(8796093022208)"},
    {G::DialogSpeaker, 0x6fff, "anyone|0x6000"},
    {G::DialogSpeaker, 0, "0"},
};
// clang-format on

std::string wordsOf(const Case& c, UsedWords& used) {
  // appendFlagWords adds to what the string holds, so each call starts from an empty one. `used`
  // belongs to the caller, who decides whether words gather over one case or over thousands.
  std::string out;
  appendFlagWords(out, c.group, c.value, contextOf(c), used);
  return out;
}

// A remainder that no word covers is expected in decimal up to 9 and in hexadecimal from 10 on, so
// skin 8 gives 8 but 0xc gives 0xc; the (3<<56) field is the exception. Function arguments are
// shifted down first: in 0x7808000 the bit 0x8000 is sokf_destructible, and the remaining
// 0x7800000 >> 20 is 120, hence spr_hit_points(120). In the same way 0x10000100 holds 0x10000000
// >> 24 = 16 for acf_anim_length.
TEST(FlagWords, WritesEachGroupByItsRule) {
  for (const Case& c : kCases) {
    // All rows share one loop, so a failure has to say which row it came from. The group is cast
    // to a number for printing, and the ids follow because two rows may differ in nothing else, as
    // 262164 does for an axe and a mace.
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.group) << " " << c.value << " "
                 << c.itemId << c.actionId);
    // A new set for each row keeps the words recorded by one row from having any influence on the
    // next.
    UsedWords used;
    EXPECT_EQ(wordsOf(c, used), c.words);
  }
}

// The open bracket stands for text that a writer has already put in the buffer. No | may come
// between it and the first word, since the separator belongs between words of the same value. The
// value 0x301 is 0x1 + 0x100 + 0x200, which gives the three words.
TEST(FlagWords, AppendsAfterWhatTheBufferHolds) {
  std::string out = "(";
  UsedWords used;
  appendFlagWords(out, FlagGroup::SceneFlags, 0x301, FlagContext(), used);
  EXPECT_EQ(out, "(sf_indoors|sf_generate|sf_randomize");
}

// `token` is the number as text, before it is read, and `written` is the whole output expected for
// it.
struct TokenCase {
  FlagGroup group;
  std::string_view token;
  std::string_view written;
};

// A token that reads as an unsigned 64-bit number goes on to the words, with leading zeros
// ignored. Signed tokens are written unchanged, and so is 18446744073709551616, which is 2^64 and
// one more than fits. Text that is no number at all, such as 256x, comes out as a quoted string,
// and an empty token counts as 0.
TEST(FlagWords, TakesOnlyUnsignedIntegerTokensAsValues) {
  const TokenCase cases[] = {
      {FlagGroup::TroopFlags, "16777232", "tf_hero|tf_guarantee_horse"},
      {FlagGroup::SceneFlags, "000256", "sf_generate"},
      {FlagGroup::MissionTemplateType, "-1", "-1"},
      {FlagGroup::ItemCapabilities, "9223372036854775808",
       "itcf_force_64_bits"},
      {FlagGroup::SceneFlags, "18446744073709551616", "18446744073709551616"},
      {FlagGroup::SceneFlags, "+256", "+256"},
      {FlagGroup::SceneFlags, "256x", "\"256x\""},
      {FlagGroup::SceneFlags, "", "0"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.token);
    std::string out;
    UsedWords used;
    appendFlagToken(out, c.group, c.token, FlagContext(), used);
    EXPECT_EQ(out, c.written);
  }
  // The 7 is a marker: a refused read must leave the caller's variable untouched, which the check
  // after the two refusals shows. A minus sign is refused even before 0, and so is a leading
  // blank.
  std::uint64_t value = 7;
  EXPECT_FALSE(readFlagValue("-0", value));
  EXPECT_FALSE(readFlagValue(" 1", value));
  EXPECT_EQ(value, 7u);
  // This number is greater than 2^63 - 1, so it can be read only as unsigned.
  EXPECT_TRUE(readFlagValue("9223388529554358287", value));
  EXPECT_EQ(value, 9223388529554358287u);
}

// `flags` is what the track has by itself and `flagsAndContinue` is the combined number. The
// expected words, joined to `flags` by |, must give back the combined number.
struct ContinueCase {
  std::uint64_t flags;
  std::uint64_t flagsAndContinue;
  std::string_view words;
};

// The file keeps flags | continue flags; the words give back what the flags
// lack, with mtf_culture_all where the cultures end up complete.
constexpr ContinueCase kContinueCases[] = {
    {0x21, 0x43f, "mtf_culture_all|mtf_sit_fight"},
    {0x3f, 0x23f, "mtf_sit_tavern"},
    {0x1, 0x3, "mtf_culture_2"},
    {0x1e, 0x1e, "0"},
};

// In the first row 0x43f lacks 0x41e from 0x21, that is, four culture bits and 0x400. Because the
// combined number holds all of 0x3f, the cultures are written as mtf_culture_all rather than one
// by one; the bits that repeat those in `flags` do no harm under |. In the second row the cultures
// were complete beforehand, so the lacking 0x200 stands alone. Nothing lacking gives 0, which
// keeps the expression valid.
TEST(FlagWords, WritesMusicContinueFlagsAsWhatTheFlagsLack) {
  for (const ContinueCase& c : kContinueCases) {
    SCOPED_TRACE(c.flagsAndContinue);
    std::string out;
    UsedWords used;
    appendMusicContinueFlags(out, c.flags, c.flagsAndContinue, used);
    EXPECT_EQ(out, c.words);
  }
}

// The kind matters as much as the token: 100000000.000000 is ti_once as a Rearm interval but has
// no name as a Check interval.
struct IntervalCase {
  std::string_view token;
  IntervalKind kind;
  std::string_view name; // empty: no event
};

// Tokens are matched by value and not by spelling, so -40, -40.000000 and -4e1 name the same
// event. The match is exact, so -40.500000 is not rounded to a neighbour, and a token with
// trailing text, two signs or no characters names nothing.
constexpr IntervalCase kIntervalCases[] = {
    {"-40.000000", IntervalKind::Check, "ti_on_scene_prop_init"},
    {"-40", IntervalKind::Check, "ti_on_scene_prop_init"},
    {"-4e1", IntervalKind::Check, "ti_on_scene_prop_init"},
    {"-80.000000", IntervalKind::Check, "ti_on_shield_hit"},
    {"-75.000000", IntervalKind::Rearm, "ti_on_switch_to_map"},
    {"-19.000000", IntervalKind::Rearm, "ti_before_mission_start"},
    {"100000000.000000", IntervalKind::Rearm, "ti_once"},
    {"100000000.000000", IntervalKind::Check, ""},
    {"-41.000000", IntervalKind::Check, ""},
    {"-40.500000", IntervalKind::Check, ""},
    {"0.000000", IntervalKind::Check, ""},
    {"-40.0x", IntervalKind::Check, ""},
    {"+-40", IntervalKind::Check, ""},
    {"", IntervalKind::Check, ""},
};

// The return value, the buffer and the recorded words have to agree. The buffer starts with x so
// that a refused token can be seen to add nothing, and an accepted one to append instead of
// replace.
TEST(FlagWords, NamesAnIntervalOnlyWhenItEqualsAnEventCode) {
  for (const IntervalCase& c : kIntervalCases) {
    SCOPED_TRACE(c.token);
    std::string out = "x";
    UsedWords used;
    EXPECT_EQ(appendEventName(out, c.token, c.kind, used), !c.name.empty());
    std::string expected = "x";
    expected += c.name;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(hasUsedWords(used), !c.name.empty());
  }
  // appendInterval falls back to the token exactly as given when there is no event name, so
  // -41.000000 keeps its six decimals.
  std::string out;
  UsedWords used;
  appendInterval(out, "-41.000000", IntervalKind::Check, used);
  out += ' ';
  appendInterval(out, "-40.000000", IntervalKind::Check, used);
  EXPECT_EQ(out, "-41.000000 ti_on_scene_prop_init");
}

// The values 0x13, 0x16 and 0x10 are 16 + 3, 16 + 6 and 16, so tf_hero is recorded three times and
// must be defined once. The definitions are ordered by name and not by first use: imodbits_none is
// recorded after the troop words but comes first. The skin words take their numbers from the
// position in kSkins.
TEST(FlagWords, DefinesEachWordOnceSortedWithSkinWordsAmongThem) {
  UsedWords used;
  std::string ignored;
  const FlagContext context = listsContext();
  appendFlagWords(ignored, FlagGroup::TroopFlags, 0x13, context, used);
  appendFlagWords(ignored, FlagGroup::TroopFlags, 0x16, context, used);
  appendFlagWords(ignored, FlagGroup::TroopFlags, 0x10, context, used);
  // Zero has a word of its own in this group, so it is recorded and defined, unlike the plain 0
  // that other groups write.
  appendFlagWords(ignored, FlagGroup::ItemModifiers, 0, context, used);
  // The event code is defined as -40.0, a Python float, because an interval is a float and the
  // word must replace it without changing the type.
  appendEventName(ignored, "-40.000000", IntervalKind::Check, used);
  std::string out;
  appendWordDefinitions(out, used);
  EXPECT_EQ(out, "imodbits_none = 0\r\n"
                 "tf_dwarf = 6\r\n"
                 "tf_elf = 3\r\n"
                 "tf_hero = 16\r\n"
                 "ti_on_scene_prop_init = -40.0\r\n");
}

// The four calls share one buffer, so their results run together: scn_town_1|entry(3), then
// (3<<56), then 4, then 0. None of them needs a definition. The function and the scene name are
// bound elsewhere in Python, and the others are numbers.
TEST(FlagWords, RecordsNoDefinitionForFunctionsRecordNamesOrNumbers) {
  UsedWords used;
  std::string out;
  const FlagContext context = listsContext();
  appendFlagWords(out, FlagGroup::TroopSite, 0x30001, context, used);
  appendFlagWords(out, FlagGroup::ItemFlags, 0x300000000000000, context, used);
  appendFlagWords(out, FlagGroup::SceneFlags, 0x4, context, used);
  appendFlagWords(out, FlagGroup::SceneFlags, 0, context, used);
  EXPECT_EQ(out, "scn_town_1|entry(3)(3<<56)40");
  EXPECT_FALSE(hasUsedWords(used));
  std::string definitions;
  appendWordDefinitions(definitions, used);
  EXPECT_EQ(definitions, "");
}

// Writers that each keep their own UsedWords must end with the same set as one writer that
// recorded everything. The mesh call records imodbits_cloth a second time under another group, and
// `both` leaves that call out, so equality also shows that a repeated word adds nothing.
TEST(FlagWords, MergesTheWordsOfWritersSideBySide) {
  const FlagContext context = listsContext();
  std::string ignored;
  UsedWords troops;
  appendFlagWords(ignored, FlagGroup::TroopFlags, 0x13, context, troops);
  UsedWords items;
  appendFlagWords(ignored, FlagGroup::ItemModifiers, 123731968, context, items);
  appendFlagWords(ignored, FlagGroup::ItemMeshBits, 123731968, context, items);
  UsedWords both;
  appendFlagWords(ignored, FlagGroup::TroopFlags, 0x13, context, both);
  appendFlagWords(ignored, FlagGroup::ItemModifiers, 123731968, context, both);
  // The first set is the one that grows; the second is merged into it.
  mergeUsedWords(troops, items);
  EXPECT_EQ(troops, both);
  std::string out;
  appendWordDefinitions(out, troops);
  EXPECT_EQ(out, "imodbits_cloth = 123731968\r\n"
                 "tf_elf = 3\r\n"
                 "tf_hero = 16\r\n");
}

// Every group with each single bit, and a few patterns, in the contexts the
// choices depend on; item flags also with each item type: what Python makes
// of the words must be the value.
std::vector<Case> everyBitCases() {
  // Single bits cannot show how neighbouring fields, aliases and leftovers share one number, so
  // these fill many fields at once. The alternating patterns 0x55... and 0xaa... set complementary
  // halves of the bits.
  const std::uint64_t patterns[] = {
      ~std::uint64_t{0},  0x5555555555555555, 0xaaaaaaaaaaaaaaaa,
      0x00000000ffffffff, 0xffffffff00000000, 0x000000000000ffff,
      0x8000000000008fff, 0x0123456789abcdef,
  };
  // Each pair is an item id and an action id. Some action ids hold several of the parts that
  // decide a shared name, such as defend, throw and jump_end together, so competing choices meet
  // in one id.
  const std::string_view ids[][2] = {
      {"", ""},
      {"itm_mace", "ride_walk"},
      {"itm_axe", "release_parried"},
      {"", "defend_throw_jump_end"},
  };
  std::vector<Case> cases;
  // This relies on the FlagGroup values running from 0 to kFlagGroupCount - 1 without gaps. A
  // group added to the enumeration is then covered here without a new row.
  for (std::size_t index = 0; index < kFlagGroupCount; ++index) {
    const auto group = static_cast<FlagGroup>(index);
    // The names of some item bits depend on the type in the low bits, so item flags are tried with
    // types 0 to 23, which goes past the musket's 17. That makes 4 * 24 * 64 = 6144 single-bit
    // cases for items against 4 * 64 = 256 for another group.
    const std::uint64_t types = group == FlagGroup::ItemFlags ? 24 : 1;
    for (const auto& id : ids) {
      for (std::uint64_t type = 0; type < types; ++type) {
        for (unsigned bit = 0; bit < 64; ++bit) {
          // The bit may fall inside the type, as bit 0 does with type 1, which merely repeats a
          // value. The ids are views of string literals, so the cases stay valid after the `ids`
          // array is gone.
          cases.push_back(
              {group, (std::uint64_t{1} << bit) | type, "", id[0], id[1]});
        }
      }
      for (const std::uint64_t pattern : patterns) {
        cases.push_back({group, pattern, "", id[0], id[1]});
      }
    }
  }
  return cases;
}

// Runs `program` with Python and returns what it printed.
std::string runPython(const std::string& program) {
  // The script and its output share this folder, which therefore has to stay in scope until the
  // output has been read in the return statement.
  TempFolder folder;
  const auto script = folder.path() / "evaluate.py";
  const auto output = folder.path() / "output.txt";
  putFile(script, program);
  // The paths are quoted because a temporary folder may have blanks in its name. Errors are sent
  // to the same file after the output, so a Python traceback shows up in the text that the test
  // compares.
  const std::string command = std::string(MORVANE_PYTHON) + " \"" +
                              script.string() + "\" > \"" + output.string() +
                              "\" 2>&1";
  const int status = std::system(command.c_str());
  // The extra line makes a failing run differ from the expected output even if the script had
  // printed ok before it failed.
  return fileBytes(output) + (status == 0 ? "" : "(exit status not 0)\n");
}

// The words go in twice, once as an expression for Python to evaluate and once in single quotes as
// the label for a failure: check(sf_generate, 256, 'sf_generate'). They must therefore hold no
// single quote or backslash.
void addCheck(std::string& program, std::string_view words,
              std::string_view expected) {
  program += "check(";
  program += words;
  program += ", ";
  program += expected;
  program += ", '";
  program += words;
  program += "')\n";
}

// This test ignores the expected texts and asks whether the words still mean the number. It would
// catch a word whose definition is wrong even where the table agrees with the text.
TEST(FlagWords, EveryWrittenValueEvaluatesToItsNumberInPython) {
  UsedWords used;
  // The checks are kept apart from the program because writing them is what fills `used`. The
  // definitions can be produced only after the last expression has been written, yet must precede
  // the checks in the script.
  std::string checks;
  std::vector<Case> cases = kCases;
  const std::vector<Case> bits = everyBitCases();
  cases.insert(cases.end(), bits.begin(), bits.end());
  for (const Case& c : cases) {
    addCheck(checks, wordsOf(c, used), std::to_string(c.value));
  }
  for (const ContinueCase& c : kContinueCases) {
    // The first row becomes 33 | (mtf_culture_all|mtf_sit_fight), which must give 0x43f = 1087.
    std::string words = std::to_string(c.flags) + " | (";
    appendMusicContinueFlags(words, c.flags, c.flagsAndContinue, used);
    words += ')';
    addCheck(checks, words, std::to_string(c.flagsAndContinue));
  }
  for (const IntervalCase& c : kIntervalCases) {
    std::string name;
    if (appendEventName(name, c.token, c.kind, used)) {
      // The token itself is the expected value, parsed by Python as a float, so spellings such as
      // -4e1 need no number worked out here.
      addCheck(checks, name, "float('" + std::string(c.token) + "')");
    }
  }

  // The constants module's definitions, the header functions that the
  // written words call, and the ID files' names of the lists.
  std::string program;
  appendWordDefinitions(program, used);
  // Each function must undo the shift that the writer applied. For example, max_player_rating(10)
  // is (100 - 10) << 8 = 0x5a00, the rating part of 0x5a01, and other(1) is 0x100000.
  program += "def entry(n): return n << 16\n"
             "def carries_goods(n): return n << 48\n"
             "def max_player_rating(r): return (100 - r) << 8\n"
             "def menu_text_color(c): return c << 32\n"
             "def spr_use_time(n): return n << 28\n"
             "def spr_hit_points(n): return n << 20\n"
             "def acf_anim_length(n): return n << 24\n"
             "def other(t): return t << 20\n";
  // The arrays differ in length, so spans give them one common type to loop over. kSkins is left
  // out because the skin words already have definitions from `used`.
  for (const auto list : {std::span<const std::string_view>(kMapIcons),
                          std::span<const std::string_view>(kTroops),
                          std::span<const std::string_view>(kTemplates),
                          std::span<const std::string_view>(kScenes)}) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // An empty slot has no name to bind, but it still counts as a position: trp_guard is 3
      // although slot 2 is empty.
      if (!list[i].empty()) {
        program += std::string(list[i]) + " = " + std::to_string(i) + "\n";
      }
    }
  }
  // Python holds -40 equal to -40.0, so the types are compared as well; otherwise an event code
  // defined as an integer would pass.
  program += "failures = []\n"
             "def check(value, expected, words):\n"
             "    if value != expected or type(value) != type(expected):\n"
             "        failures.append('%s gives %r, not %r' % (words, value, "
             "expected))\n";
  program += checks;
  // An empty join is false in Python, so ok is printed when nothing failed. At most 20 failures
  // are shown, because one wrong definition can spoil a great many cases.
  program += "print('\\n'.join(failures[:20]) or 'ok')\n";
  EXPECT_EQ(runPython(program), "ok\n");
}

} // namespace
} // namespace morvane
