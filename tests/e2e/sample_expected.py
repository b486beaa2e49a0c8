"""What a run on examples/sample_mod must give, written out from the rules:
the console transcript and the eight files in `reserved`."""

from support import (
    CLOSING, CONSTANTS_FILE, CONSTANTS_MODULE, DIALOG_BANNER, DIALOGS_START,
    DONE, GAME_MENUS_START, MENU_BANNER, MISSION_TEMPLATE_BANNER,
    MISSION_TEMPLATES_START, SCRIPT_BANNER, SCRIPTS_START, STRINGS_START,
    TRIGGER_BANNER, TRIGGERS_START, TROOP_BANNER, TROOPS_START, crlf, loading,
    unknown_opcode, warning, writing)

# Loading: the skirmisher's upgrade names troop 9 of 7 (its block starts on
# line 31), the farewell dialog has a voice-over, the last script's block
# line (14) ends inside an operation, and the lord's title (strings line 9)
# has four tokens.
LOADING = (
    loading("troops.txt") + warning("troops.txt", 31) + DONE
    + loading("conversation.txt") + "(⊙o⊙)…\n" + DONE
    + loading("scripts.txt") + warning("scripts.txt", 14) + DONE
    + loading("triggers.txt") + DONE
    + loading("mission_templates.txt") + DONE
    + loading("menus.txt") + DONE
    + loading("strings.txt") + warning("strings.txt", 9) + DONE
)

# Decoding meets two engine-extension opcodes, first neg|2751 in the second
# trigger, then 2750 in count_hostile_parties; neither report ends its line.
DECODING = unknown_opcode(2147486399) + unknown_opcode(2750)


def transcript(writer_results):
    """The whole console text, given what each writer prints after its
    progress text (the constants module's line, if any, after the first)."""
    return LOADING + DECODING + "".join(writer_results) + CLOSING


WRITING = [
    writing("module_troops.py") + DONE,
    writing("module_menus.py") + DONE,
    writing("module_dialogs.py") + DONE,
    writing("module_triggers.py") + DONE,
    writing("module_mission_templates.py") + DONE,
    writing("module_scripts.py") + DONE,
    writing("module_strings.py") + DONE,
]

TRANSCRIPT = transcript(WRITING)

# Face codes: "0x" and four 64-bit words, 16 upper-case hex digits each.
RECRUIT_FACE = ("0x" + "0000000000000001" + "1240000000200000"
                + "00000000001C0080" + "0000000000000000")
MIDDLE_FACE = ("0x" + "00000008BC004001" + "36DB6DB6DB6DB6DB"
               + "00000000001DB6DB" + "0000000000000000")
LORD_FACE_1 = ("0x" + "00000009BF08500A" + "3891B9136E6A0A83"
               + "00000000001D28B6" + "0000000000000000")
LORD_FACE_2 = ("0x" + "00000009BF08500A" + "F891B9136E6A0A83"
               + "00000000001D28B6" + "0000000000000000")
ZERO_FACE = "0x" + "0" * 64
NO_SKILLS_BUT = "|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160)"

TROOPS = (
    TROOPS_START
    + TROOP_BANNER + crlf(
        '  ["player","Player","Player",136314896,0,0,1,',
        "  [],",
        "  (4)|(4<<8)|(4<<16)|(4<<24)|level(1),"
        "wp_one_handed(15)|wp_two_handed(15)|wp_polearm(15)|wp_archery(15)|"
        "wp_crossbow(15)|wp_throwing(15)|wp_firearm(15),",
        "  (0)" + NO_SKILLS_BUT + ",",
        "  " + ZERO_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["swadian_recruit","Swadian_Recruit","Swadian_Recruits",0,0,0,3,',
        "  [45,71,228,],",
        "  (6)|(5<<8)|(4<<16)|(4<<24)|level(3),"
        "wp_one_handed(60)|wp_two_handed(10)|wp_polearm(10)|wp_archery(10)|"
        "wp_crossbow(10)|wp_throwing(10)|wp_firearm(10),",
        "  (1)" + NO_SKILLS_BUT + ",",
        "  " + RECRUIT_FACE + "," + MIDDLE_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["swadian_militia","Swadian_Militia","Swadian_Militia",0,0,0,3,',
        "  [71,(45,2),228,],",
        "  (9)|(7<<8)|(4<<16)|(4<<24)|level(7),"
        "wp_one_handed(85)|wp_two_handed(80)|wp_polearm(85)|wp_archery(60)|"
        "wp_crossbow(60)|wp_throwing(45)|wp_firearm(20),",
        "  (65)" + NO_SKILLS_BUT + ",",
        "  " + RECRUIT_FACE + "," + MIDDLE_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["swadian_footman","Swadian_Footman","Swadian_Footmen",0,0,0,3,',
        "  [71],",
        "  (12)|(8<<8)|(4<<16)|(4<<24)|level(12),"
        "wp_one_handed(110)|wp_two_handed(95)|wp_polearm(105)|wp_archery(70)|"
        "wp_crossbow(70)|wp_throwing(60)|wp_firearm(30),",
        "  (4371)" + NO_SKILLS_BUT + ",",
        "  " + MIDDLE_FACE + "," + MIDDLE_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["swadian_skirmisher","Swadian_Skirmisher","Swadian_Skirmishers",0,0,0,3,',
        "  [80,228,],",
        "  (10)|(11<<8)|(4<<16)|(4<<24)|level(10),"
        "wp_one_handed(70)|wp_two_handed(60)|wp_polearm(70)|wp_archery(120)|"
        "wp_crossbow(100)|wp_throwing(110)|wp_firearm(30),",
        "  (273)" + NO_SKILLS_BUT + ",",
        "  " + RECRUIT_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["knight_1_1","Lord_Klargus","Lord_Klargus",16,0,0,3,',
        "  [327,(436,13),(95,3),],",
        "  (20)|(16<<8)|(12<<16)|(18<<24)|level(25),"
        "wp_one_handed(210)|wp_two_handed(210)|wp_polearm(210)|wp_archery(210)|"
        "wp_crossbow(140)|wp_throwing(140)|wp_firearm(140),",
        "  (286331153)|(17<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160),",
        "  " + LORD_FACE_1 + "," + LORD_FACE_2 + "],")
    + TROOP_BANNER + crlf(
        '  ["town_1_seneschal","Seneschal","Seneschals",16,262166,0,3,',
        "  [],",
        "  (8)|(8<<8)|(12<<16)|(12<<24)|level(5),"
        "wp_one_handed(40)|wp_two_handed(40)|wp_polearm(40)|wp_archery(40)|"
        "wp_crossbow(40)|wp_throwing(40)|wp_firearm(40),",
        "  (0)" + NO_SKILLS_BUT + ",",
        "  " + LORD_FACE_1 + "],")
    + crlf(
        "]",
        "",
        'upgrade(troops,"swadian_recruit","swadian_militia")',
        'upgrade2(troops,"swadian_militia","swadian_footman","swadian_skirmisher")',
        'upgrade(troops,"swadian_skirmisher","9")')
)

GAME_MENUS = (
    GAME_MENUS_START
    + MENU_BANNER + crlf(
        '("start_game_0",0,',
        '"Welcome,_adventurer,_to_Calradia.",',
        '"none",',
        "\t[],",
        "  [ #Option List Begin",
        '\t("continue",',
        "\t[],",
        '\t"Continue...",',
        "\t[",
        '\t\t(jump_to_menu,"mnu_town"),',
        "\t]),",
        '\t("go_back",',
        "\t[],",
        '\t"Go_back",',
        "\t[",
        "\t\t(change_screen_quit),",
        "\t]),",
        "  ]),")
    + MENU_BANNER + crlf(
        '("town",4,',
        '"You_are_in_the_town_of_{s60}.",',
        '"none",',
        "\t[",
        '\t\t(str_store_string,60,"str_welcome_message"),',
        "\t],",
        "  [ #Option List Begin",
        '\t("town_tavern",',
        "\t[",
        "\t\t(neg|eq,VAR+3,0),",
        "\t],",
        '\t"Go_to_the_tavern.",',
        "\t[",
        "\t\t(jump_to_scene,SCENE+2),",
        '\t],"door_tavern"),',
        '\t("town_leave",',
        "\t[],",
        '\t"Leave_town.",',
        "\t[",
        "\t\t(change_screen_map),",
        "\t]),",
        "  ]),",
        "]")
)

DIALOGS = (
    DIALOGS_START
    + DIALOG_BANNER + crlf(
        '[anyone,"start",',
        "\t[",
        '\t\t(eq,VAR+1,"trp_knight_1_1"),',
        "\t],",
        '    "Greetings,_my_lord.","lord_talk",',
        "\t[]],")
    + DIALOG_BANNER + crlf(
        '[anyone|plyr,"lord_talk",',
        "\t[],",
        '    "I_wish_to_speak_of_other_things.","lord_pretalk",',
        "\t[",
        '\t\t(call_script,"script_lord_greeting"),',
        "\t]],")
    + DIALOG_BANNER + crlf(
        '[anyone|plyr,"lord_talk",',
        "\t[],",
        '    "Farewell.","close_window",',
        "\t[",
        '\t\t(jump_to_menu,"mnu_town"),',
        '\t],"vo_lord_farewell"],')
    + DIALOG_BANNER + crlf(
        '[anyone|repeat_for_factions|plyr,"member_chat",',
        "\t[",
        '\t\t(store_repeat_object,":local_0"),',
        "\t],",
        '    "Tell_me_about_{s1}.","member_chat",',
        "\t[]],",
        "]")
)

TRIGGERS = (
    TRIGGERS_START
    + TRIGGER_BANNER + crlf(
        "(0.000000,0.000000,100000000.000000,",
        "\t[],",
        "\t[]),")
    + TRIGGER_BANNER + crlf(
        "(24.000000,0.000000,0.000000,",
        "\t[",
        "\t\t(ge,VAR+3,1),",
        "\t],",
        "\t[",
        '\t\t(call_script,"script_update_market_prices"),',
        "\t\t(2147486399,VAR+4),",
        "\t]),")
    + TRIGGER_BANNER + crlf(
        "(0.500000,0.000000,0.000000,",
        "\t[],",
        "\t[",
        "\t\t(display_message,QSTR+1),",
        "\t]),")
    + "]"
)

MISSION_TEMPLATES = (
    MISSION_TEMPLATES_START
    + MISSION_TEMPLATE_BANNER + crlf(
        "(",
        '"town_default",16,0,',
        '"Default_town_visit",',
        "     [(0,1,0,0,1,[]),",
        "     (1,1,0,0,1,[288230376151711789,288230376151711790,]),",
        "     ],",
        "     [",
        "(0.000000,0.000000,0.000000,",
        "\t[],",
        "\t[",
        '\t\t(call_script,"script_lord_greeting"),',
        "\t]),",
        "(-3.000000,0.000000,0.000000,",
        "\t[],",
        "\t[",
        "\t\t(finish_mission),",
        "\t]),",
        "    ]",
        "  ),")
    + MISSION_TEMPLATE_BANNER + crlf(
        "(",
        '"arena_melee",4,9,',
        '"You_enter_the_arena.",',
        "     [],",
        "     [",
        "(1.000000,0.000000,0.000000,",
        "\t[",
        "\t\t(all_enemies_defeated),",
        "\t],",
        "\t[",
        '\t\t(jump_to_menu,"mnu_start_game_0"),',
        "\t]),",
        "    ]",
        "  ),")
    + "]"
)

SCRIPTS = (
    SCRIPTS_START
    + SCRIPT_BANNER + crlf(
        '  ("game_start",',
        "\t[",
        '\t\t(assign,VAR+0,"trp_player"),',
        "\t\t(assign,VAR+1,0),",
        '\t\t(troop_set_slot,"trp_player",5,100),',
        '\t\t(call_script,"script_get_troop_wealth","trp_player"),',
        '\t\t(str_store_string,0,"str_welcome_message"),',
        "\t\t(display_message,QSTR+0,16711680),",
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("game_quick_start",',
        "\t[]),")
    + SCRIPT_BANNER + crlf(
        '  ("get_troop_wealth",',
        "\t[",
        '\t\t(store_script_param_1,":local_0"),',
        '\t\t(store_troop_gold,":local_1",":local_0"),',
        '\t\t(store_mul,":local_2",":local_1",2),',
        '\t\t(assign,reg0,":local_2"),',
        "\t\t(assign,reg1,-1),",
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("lord_greeting",',
        "\t[",
        '\t\t(troop_get_slot,":local_0","trp_knight_1_1",7),',
        '\t\t(str_store_troop_name,1,"trp_knight_1_1"),',
        '\t\t(str_store_string,2,"str_greeting_cn"),',
        '\t\t(party_add_members,PARTY+0,"trp_swadian_recruit",5),',
        '\t\t(troop_add_item,"trp_player",ITEM+45,0),',
        "\t\t(faction_set_slot,FACTION+3,20,1),",
        "\t\t(play_sound,SOUND+12,0),",
        "\t\t(start_presentation,PRESENTATION+2),",
        '\t\t(set_jump_mission,"mt_town_default"),',
        "\t\t(jump_to_scene,SCENE+3),",
        '\t\t(jump_to_menu,"mnu_town"),',
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("count_hostile_parties",',
        "\t[",
        '\t\t(assign,":local_0",0),',
        '\t\t(try_for_parties,":local_1"),',
        '\t\t\t(party_is_active,":local_1"),',
        "\t\t\t(try_begin),",
        '\t\t\t\t(this_or_next|eq,":local_1",PARTY+0),',
        '\t\t\t\t(neg|this_or_next|party_is_in_any_town,":local_1"),',
        '\t\t\t\t(neg|ge,":local_0",10),',
        '\t\t\t\t(val_add,":local_0",1),',
        "\t\t\t(else_try),",
        '\t\t\t\t(2750,":local_1",VAR+2),',
        "\t\t\t(try_end),",
        "\t\t(try_end),",
        '\t\t(assign,reg0,":local_0"),',
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("update_market_prices",',
        "\t[",
        "\t\t(assign,VAR+4,100),",
        "\t]),",
        "]")
)

# The Chinese greeting is UTF-8 in strings.txt, so the file declares it.
STRINGS = (
    crlf("# -*- coding: utf-8 -*-")
    + STRINGS_START
    + crlf(
        '\t("no_string","NO_STRING"),',
        '\t("empty_string","_"),',
        '\t("welcome_message","Welcome_to_Calradia,_{playername}!"),',
        '\t("gold_report","You_have_{reg0}_denars."),',
        '\t("bandit_taunt","\\"Your_money_or_your_life!\\""),',
        '\t("greeting_cn","欢迎来到卡拉迪亚"),',
        '\t("lord_title",""),',
        '\t("quest_done","Quest_complete."),')
    + "]"
)

# File name in reserved to its bytes.
FILES = {
    "module_troops.py": TROOPS.encode("utf-8"),
    CONSTANTS_FILE: CONSTANTS_MODULE.encode("utf-8"),
    "module_game_menus.py": GAME_MENUS.encode("utf-8"),
    "module_dialogs.py": DIALOGS.encode("utf-8"),
    "module_triggers.py": TRIGGERS.encode("utf-8"),
    "module_mission_templates.py": MISSION_TEMPLATES.encode("utf-8"),
    "module_scripts.py": SCRIPTS.encode("utf-8"),
    "module_strings.py": STRINGS.encode("utf-8"),
}
