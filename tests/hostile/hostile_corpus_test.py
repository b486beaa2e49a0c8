#!/usr/bin/env python3
"""Hostile input never becomes code.

Runs the built morvane on modifications whose every field holds hostile
bytes (quotes, backslashes, control bytes, CR in mid-line, NUL, non-ASCII
bytes, Python code, huge and negative numbers), on lines of a million tokens
and on lines of 100 MB, and checks every generated file with module_checker:
it must parse and hold nothing but data. Runs use --all, so that the six
block files and the fourteen data-only files that only the all-files mode
reads are converted too. The corpus runs again with --all --names, on a
modification that also has list files whose ids and texts hold the
payloads; there a module file may also hold the bare names of the lists
whose ID files it imports (BARE_NAME_MODULES), each ID file must be lines of
such names and their indexes, and reserved/variables.txt must be a copy of
variables.txt. Runs of the names template with a payload in one id are also
built again by the round-trip build (tests/support/module_build.py): every
quoted and bare name must bind the record its operand or field means. A
failure names the input.

The files are checked in worker processes. With --shard i/N the test does
its i-th of N shares (i from 0), so that N processes, run side by side,
together do all of it: the payload sweeps take every N-th of their runs,
from the i-th, and the other tests are dealt out in turn.

Usage: hostile_corpus_test.py path/to/morvane [--shard i/N] [unittest args]
"""

import keyword
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import namedtuple
from concurrent.futures import ProcessPoolExecutor
from itertools import repeat
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import file_kinds  # noqa: E402
import module_build  # noqa: E402
import module_checker  # noqa: E402

MORVANE = None  # set from the command line
# This process's share of the tests, (index, count), as --shard sets it.
SHARD = (0, 1)
# Worker processes of one pool, at most.
MAX_WORKERS = 32

# Every file that a run may write into reserved/ is listed here: the module
# files that every run writes and the constants module, the module files of
# the all-files mode (each with the file it converts, in the order of the
# run; both from the kinds table), the ID files and the copy of
# variables.txt that the names mode makes. A run that leaves any other file
# fails, so a new output needs its entry. Every module file is checked as
# data only, every ID file as lines of a bare name and its index.
OUTPUTS = [kind.module for kind in file_kinds.KINDS
           if kind.runs == "Every"] + ["morvane_constant.py"]
ALL_FILES_OUTPUTS = {kind.input: kind.module for kind in file_kinds.KINDS
                     if kind.runs != "Every"}
MODULE_OUTPUTS = set(OUTPUTS) | set(ALL_FILES_OUTPUTS.values())
INPUT_MODULES = {kind.input: kind.module for kind in file_kinds.KINDS}
VARIABLES_COPY = "variables.txt"
# The ID files a run may write, by ID module: the list file whose records
# it names, the prefix of its names, and the prefix that the list file's
# ids carry (none for map icons, animations and music, whose bare name is
# the prefix and the module id).
IdList = namedtuple("IdList", "file prefix file_prefix")
ID_LISTS = {
    name: IdList(module_build.list_file(id_module.list_name), id_module.prefix,
                 id_module.prefix if id_module.in_file else "")
    for name, id_module in module_build.ID_MODULES.items()}
ID_OUTPUTS = {f"{name}.py": name for name in ID_LISTS}

# A small modification in which every field is a slot @name=default@; the
# default is what the field holds when no payload is placed in it. Record
# numbers in operands point at records that exist (troop 0 and 1, script 0
# and 1, menu 1, mission template 0, string 0).
TEMPLATES = {
    "troops.txt": (
        "troopsfile version 2\n"
        "2\n"
        "trp_@t_id=player@ @t_name=Player@ @t_plural=Players@ @t_trail=0@"
        " @t_flags=136@ @t_scene=0@ @t_reserved=0@ @t_faction=3@ @t_up1=1@"
        " @t_up2=0@\n"
        "  @t_item1=12@ @t_iflags1=0@ @t_item2=45@ @t_iflags2=16777216@"
        " @t_item3=7@\n"
        "  @t_str=4@ @t_agi=5@ @t_int=6@ @t_cha=7@ @t_level=1@\n"
        "  @t_wp1=15@ @t_wp2=16@ @t_wp3=17@ @t_wp4=18@ @t_wp5=19@ @t_wp6=20@"
        " @t_wp7=21@\n"
        "  @t_sk1=0@ @t_sk2=1@ @t_sk3=2@ @t_sk4=3@ @t_sk5=4@ @t_sk6=5@\n"
        "  @t_f1=0@ @t_f2=0@ @t_f3=0@ @t_f4=1@ @t_f5=18446744073709551615@"
        " @t_f6=0@ @t_f7=0@ @t_f8=2@\n"
        "trp_second Second Seconds 0 0 0 0 0 0 0\n"
        "  -1 0\n"
        "  1 2 3 4 5\n"
        "  1 2 3 4 5 6 7\n"
        "  1 2 3 4 5 6\n"
        "  1 2 3 4 5 6 7 8\n"),
    "conversation.txt": (
        "dialogsfile version 2\n"
        "2\n"
        "dlga_@d_in=start@:@d_out=close_window.1@ @d_partner=69631@"
        " @d_skip1=0@ @d_ccount=1@ @d_cop=31@ @d_cn=1@"
        " @d_carg=1224979098644774916@ @d_text=Hello_{s1}@ @d_skip2=0@"
        " @d_qcount=1@ @d_qop=1@ @d_qn=2@ @d_qarg1=936748722493063168@"
        " @d_qarg2=72057594037927936@ @d_voice=vo_hello@\n"
        "dlga_start:close_window.2 4095 0 0 Bye 0 0 NO_VOICEOVER\n"),
    "scripts.txt": (
        "scriptsfile version 1\n"
        " 2\n"
        "@s_name=game_start@ -1\n"
        "@s_count=3@ @s_op1=2133@ @s_n1=2@ @s_a1=144115188075855874@"
        " @s_a2=-1@ @s_op2=4@ @s_n2=0@ @s_op3=3@ @s_n3=1@"
        " @s_a3=360287970189639680@\n"
        "second_script -1\n"
        "-1 2133 2 @s_raw1=7@ 1 @s_raw2=5@ 0\n"),
    "triggers.txt": (
        "triggersfile version 1\n"
        "1\n"
        "@g_check=0.000000@ @g_delay=1.5@ @g_rearm=100000000.000000@"
        "  @g_ccount=1@ @g_cop=31@ @g_cn=1@ @g_carg=144115188075855874@"
        "  @g_qcount=1@ @g_qop=1@ @g_qn=1@ @g_qarg=936748722493063169@\n"),
    "mission_templates.txt": (
        "missionsfile version 1\n"
        " 1\n"
        "mst_@m_id=town@ @m_name=town_default@ @m_flags=4@ @m_type=-1@\n"
        "@m_desc=Default_visit@\n"
        "@m_skip=4@\n"
        "@m_ecount=2@ @m_e1=0@ @m_e2=1@ @m_e3=0@ @m_e4=5@ @m_e5=0@ @m_e6=2@"
        " @m_ex1=7@ @m_ex2=8@\n"
        "1 0 0 0 8 0 1 2\n"
        "@m_tcount=1@\n"
        "@m_tcheck=1.000000@ @m_tdelay=0@ @m_trearm=0@  @m_tccount=1@"
        " @m_tcop=31@ @m_tcn=1@ @m_tcarg=1224979098644774916@"
        "  @m_tqcount=1@ @m_tqop=1@ @m_tqn=1@"
        " @m_tqarg=792633534417207296@\n"),
    "menus.txt": (
        "menusfile version 1\n"
        " 2\n"
        "menu_@n_id=start_game_0@ @n_number=0@ @n_text1=Welcome_{s1}@"
        " @n_text2=none@ @n_bcount=1@ @n_bop=2133@ @n_bn=1@"
        " @n_barg=144115188075855874@\n"
        " mno_@o_id=continue@ @o_ccount=1@ @o_cop=31@ @o_cn=1@ @o_carg=1@"
        " @o_text=Continue...@ @o_qcount=1@ @o_qop=1@ @o_qn=1@"
        " @o_qarg=864691128455135233@ @o_close=door_closing@"
        "  mno_second 0 Second 0 .\n"
        "menu_next 0 Next none 0\n"
        " mno_x 0 X 0 door\n"),
    "strings.txt": (
        "stringsfile version 1\n"
        "2\n"
        "str_@r_id=no_string@ @r_text=NO_STRING@\n"
        "str_second Second_text\n"),
    "variables.txt": "",
    # The files that only --all reads. Operands name records that exist
    # (script 0, presentation 1, scene prop 1, item 1, tableau 0 and 1).
    "simple_triggers.txt": (
        "simple_triggers_file version 1\n"
        "@st_count=3@\n"
        "@st_interval=1.000000@  @st_bcount=2@ @st_op1=2133@ @st_n1=2@"
        " @st_a1=72057594037927936@ @st_a2=1729382256910270464@ @st_op2=1@"
        " @st_n2=1@ @st_a3=936748722493063168@ \n"
        "-5.000000  0 \n"
        "@st_interval2=0.5@  -1 2133 2 @st_raw1=7@ @st_raw2=5@ \n"),
    "presentations.txt": (
        "presentationsfile version 1\n"
        " @pr_count=2@\n"
        "prsnt_@pr_id=credits@ @pr_flags=1@ @pr_mesh=1@ @pr_tcount=1@\n"
        "@pr_interval=-60.000000@  @pr_bcount=2@ @pr_op1=900@ @pr_n1=1@"
        " @pr_a1=1513209474796486657@ @pr_op2=902@ @pr_n2=1@"
        " @pr_a2=999999@ \n"
        "@pr_gap=@\n"
        "\n"
        "prsnt_second 0 0 0\n"
        "\n"
        "\n"),
    "scene_props.txt": (
        "scene_propsfile version 1\n"
        " @sp_count=2@\n"
        "spr_@sp_id=barrel@ @sp_flags=42041344@ @sp_hp=40@ @sp_mesh=barrel@"
        " @sp_physics=bo_barrel@ @sp_tcount=1@\n"
        "@sp_interval=-43.000000@  @sp_bcount=2@ @sp_op1=2071@ @sp_n1=1@"
        " @sp_a1=1224979098644774912@ @sp_op2=1974@ @sp_n2=1@"
        " @sp_a2=1080863910568919041@ \n"
        "\n"
        "\n"
        "spr_debris 0 0 barrel_debris 0 0\n"
        "\n"
        "\n"),
    "item_kinds1.txt": (
        "itemsfile version @it_version=3@\n"
        "@it_count=2@\n"
        " itm_@it_id=sword@ @it_name=Sword@ @it_plural=Sword@ @it_mcount=1@"
        "  @it_mesh=sword_mesh@ @it_mbits=0@  @it_flags=8454145@ @it_caps=0@"
        " @it_value=100@ @it_mods=0@ @it_weight=1.500000@ @it_abund=100@"
        " @it_head=0@ @it_body=0@ @it_leg=0@ @it_diff=0@ @it_hp=0@"
        " @it_speed=103@ @it_shoot=0@ @it_length=95@ @it_ammo=0@"
        " @it_thrust=0@ @it_swing=284@\n"
        " @it_fcount=2@\n"
        " @it_f1=0@ @it_f2=1@\n"
        "@it_tcount=1@\n"
        "@it_interval=-50.000000@  @it_bcount=2@ @it_op1=2071@ @it_n1=1@"
        " @it_a1=1224979098644774912@ @it_op2=2133@ @it_n2=2@"
        " @it_a2=1224979098644774913@ @it_a3=288230376151711745@ \n"
        "\n"
        " itm_arrows Arrows Arrows 1  arrow 0  3 0 72 0 3.000000 100 0 0 0 0"
        " 0 0 0 95 30 0 281\n"
        " 0\n"
        "\n"
        "0\n"
        "\n"),
    "tableau_materials.txt": (
        "@tm_count=2@\n"
        "tab_@tm_id=note@ @tm_flags=0@ @tm_material=mat_note@"
        " @tm_width=1024@ @tm_height=1024@ @tm_minx=0@ @tm_miny=0@"
        " @tm_maxx=400@ @tm_maxy=400@ @tm_bcount=2@ @tm_op1=1980@ @tm_n1=3@"
        " @tm_a1=1729382256910270465@ @tm_a2=72057594037927936@ @tm_a3=0@"
        " @tm_op2=1985@ @tm_n2=1@ @tm_a4=8947848@ \n"
        "tab_second 0 mat_second 256 256 -1 -1 101 101 0 \n"),
    "map_icons.txt": (
        "map_icons_file version 1\n"
        "@mc_count=2@\n"
        "@mc_id=player@ @mc_flags=0@ @mc_mesh=player@ @mc_scale=0.150000@"
        " @mc_sound=1@ @mc_x=0.150000@ @mc_y=0.173000@ @mc_z=0.000000@"
        " @mc_tcount=1@\n"
        "@mc_interval=-70.000000@  @mc_bcount=2@ @mc_op1=2071@ @mc_n1=1@"
        " @mc_a1=1224979098644774912@ @mc_op2=1983@ @mc_n2=2@"
        " @mc_a2=1729382256910270464@ @mc_a3=1224979098644774912@ \n"
        "\n"
        "\n"
        "town 1 map_town 0.350000 0 0 0 0 0\n"
        "\n"
        "\n"),
    # The data-only files. References name records that exist: faction 1,
    # troops 0 and 1, map icon 1 in the flags' low byte, template 0, party
    # 1 as an AI target, scene 1 as a passage, troop 1 as a chest troop,
    # particle system 1 as blood.
    "factions.txt": (
        "factionsfile version 1\n"
        "@fa_count=2@\n"
        "fac_@fa_id=commoners@ @fa_name=Commoners@ @fa_flags=0@"
        " @fa_color=11184810@ \n"
        " @fa_r00=0.100000@  @fa_r01=-0.500000@ \n"
        "@fa_rcount0=0@ fac_outlaws Outlaws 0 8947848 \n"
        " @fa_r10=-0.500000@  @fa_r11=0.500000@ \n"
        "@fa_rcount1=2@  @fa_rank1=Thug@  @fa_rank2=Bandit_Chief@ "),
    "quests.txt": (
        "questsfile version 1\n"
        "@qu_count=2@\n"
        "qst_@qu_id=deliver@ @qu_name=Deliver_the_letter@ @qu_flags=4@"
        " @qu_text=Take_it_to_{s13}.@ \n"
        "qst_escort Escort 0 none \n"),
    "party_templates.txt": (
        "partytemplatesfile version 1\n"
        "@pt_count=2@\n"
        "pt_@pt_id=bandits@ @pt_name=Bandits@ @pt_flags=257@ @pt_menu=0@"
        " @pt_faction=1@ @pt_personality=0@ @pt_troop1=1@ @pt_min1=2@"
        " @pt_max1=5@ @pt_mflags1=0@ @pt_troop2=-1@ @pt_troop3=0@ @pt_min3=1@"
        " @pt_max3=3@ @pt_mflags3=1@ -1 -1 -1 \n"
        "pt_patrol Patrol 0 0 0 4 0 3 6 0 -1 -1 -1 -1 -1 \n"),
    "parties.txt": (
        "partiesfile version 1\n"
        "@pa_count=2@ @pa_count2=2@\n"
        " @pa_one=1@ @pa_index=0@ @pa_index2=0@ p_@pa_id=main_party@"
        " @pa_name=Main_Party@ @pa_flags=1048833@ @pa_menu=0@"
        " @pa_template=0@ @pa_faction=1@ @pa_personality=0@"
        " @pa_personality2=0@ @pa_ai=0@ @pa_target=1@ @pa_target2=1@"
        " @pa_x=17.000000@ @pa_y=52.500000@ @pa_x2=17.000000@"
        " @pa_y2=52.500000@ @pa_x3=17.000000@ @pa_y3=52.500000@"
        " @pa_literal=0.0@ @pa_scount=2@ @pa_troop1=0@ @pa_number1=1@"
        " @pa_zero1=0@ @pa_sflags1=0@ @pa_troop2=1@ @pa_number2=10@"
        " @pa_zero2=0@ @pa_sflags2=1@ \n"
        "@pa_bearing=2.268928@\n"
        " 1 1 1 p_town Town 0 0 0 0 0 0 0 0 0 -1.550000 -43.000000"
        " -1.550000 -43.000000 -1.550000 -43.000000 0.0 0 \n"
        "0.000000\n"),
    "sounds.txt": (
        "soundsfile version 3\n"
        "@so_scount=2@\n"
        " @so_file1=click.wav@ @so_sflags1=0@\n"
        " @so_file2=gong.wav@ @so_sflags2=0@\n"
        "@so_count=2@\n"
        "snd_@so_id=click@ @so_flags=0@ @so_k=1@ @so_sample=0@"
        " @so_parameter=0@ \n"
        "snd_gong 0 2 1 0 0 3 \n"),
    "music.txt": (
        "@mu_count=2@\n"
        "@mu_file=calm.ogg@ @mu_flags=256@ @mu_continue=768@\n"
        "fight.ogg 0 0\n"),
    "skills.txt": (
        "@sk_count=2@\n"
        "skl_@sk_id=trade@ @sk_name=Trade@ @sk_flags=0@ @sk_max=10@"
        " @sk_text=Lowers_the_prices.@\n"
        "skl_leadership Leadership 1 10 Leads_more_troops.\n"),
    "meshes.txt": (
        "@me_count=2@\n"
        "mesh_@me_id=pic@ @me_flags=0@ @me_resource=pic@ @me_x=0.000000@"
        " @me_y=0.000000@ @me_z=0.000000@ @me_rx=0.000000@ @me_ry=0.000000@"
        " @me_rz=0.000000@ @me_sx=1.000000@ @me_sy=1.000000@"
        " @me_sz=1.000000@\n"
        "mesh_load_window 0 load_window 0.000000 0.000000 0.000000 0.000000"
        " 0.000000 0.000000 1.000000 1.000000 1.000000\n"),
    "particle_systems.txt": (
        "particle_systemsfile version 1\n"
        "@ps_count=2@\n"
        "psys_@ps_id=torch_smoke@ @ps_flags=0@ @ps_mesh=prt_smoke@ "
        " @ps_number=20@ @ps_life=3.000000@ @ps_damping=0.500000@"
        " @ps_gravity=-0.050000@ @ps_tsize=10.000000@ @ps_tweight=0.300000@ \n"
        "@ps_at1=0.000000@ @ps_av1=0.500000@   @ps_at2=1.000000@"
        " @ps_av2=0.000000@\n"
        "@ps_rt1=0.000000@ @ps_rv1=1.000000@   1.000000 1.000000\n"
        "0.000000 1.000000   @ps_gt2=1.000000@ @ps_gv2=1.000000@\n"
        "0.000000 @ps_bv1=1.000000@   1.000000 1.000000\n"
        "0.000000 1.000000   1.000000 @ps_sv2=3.000000@\n"
        "@ps_bx=0.000000@ @ps_by=0.000000@ @ps_bz=0.000000@  "
        " @ps_vx=0.000000@ @ps_vy=0.000000@ @ps_vz=1.000000@  "
        " @ps_random=0.100000@ \n"
        "@ps_aspeed=50.000000@ @ps_adamping=0.0@ \n"
        "psys_blood 1 prt_blood  25 0.800000 0.200000 1.000000 0.000000"
        " 0.000000 \n"
        "0.000000 1.000000   1.000000 0.000000\n"
        "0.000000 0.600000   1.000000 0.400000\n"
        "0.000000 0.000000   1.000000 0.000000\n"
        "0.000000 0.000000   1.000000 0.000000\n"
        "0.000000 0.200000   1.000000 0.800000\n"
        "0.100000 0.100000 0.100000   0.000000 0.000000 1.500000   0.500000 \n"
        "0.0 0.0 \n"),
    "skins.txt": (
        "skins_file version 1\n"
        "@sn_count=1@\n"
        "@sn_name=man@ @sn_flags=0@\n"
        " @sn_body=man_body@ @sn_calf=man_calf_l@ @sn_hand=m_handL@\n"
        " @sn_head=male_head@ @sn_kcount=1@ skinkey_@sn_kid=chin_size@"
        " @sn_ka=20@ @sn_kb=0@ @sn_kf1=0.700000@ @sn_kf2=-0.600000@"
        " @sn_kname=Chin_Size@ \n"
        "@sn_hcount=2@\n"
        " @sn_hair1=man_hair_s@  man_hair_m \n"
        " @sn_bcount=1@\n"
        "  @sn_beard=beard_e@\n"
        "\n"
        " @sn_htcount=1@  @sn_htexture=hair_blonde@ \n"
        " @sn_btcount=1@  @sn_btexture=beard_blonde@ \n"
        " @sn_ftcount=1@  @sn_ftexture=manface_young@ @sn_fcolor=4291551424@"
        " @sn_fmcount=1@ @sn_fccount=1@  @sn_fmaterial=hair_blonde@ "
        " @sn_fhaircolor=4279373343@ \n"
        " @sn_vcount=1@  @sn_vtype=1@ @sn_vsound=snd_man_die@ \n"
        " @sn_skeleton=skel_human@ @sn_scale=1.000000@ \n"
        "@sn_blood1=1@ @sn_blood2=0@\n"
        "@sn_ccount=1@\n"
        "\n"
        "@sn_cf=0.500000@ @sn_ci=1@ @sn_cp=1@  @sn_cpf=1.000000@ @sn_cpi=0@\n"),
    "actions.txt": (
        "@ac_count=2@\n"
        " @ac_id=stand@ @ac_flags=0@ @ac_master=0@  @ac_scount=1@\n"
        "  @ac_duration=3.000000@ @ac_resource=stand_man@ @ac_start=0@"
        " @ac_end=30@ @ac_sflags=0@ @ac_v6=16@ @ac_x=0.000000@"
        " @ac_y=0.250000@ @ac_z=0.000000@  @ac_v8=0.600000@ \n"
        " unused 0 0  0\n"),
    "info_pages.txt": (
        "infopagesfile version 1\n"
        "@ip_count=1@\n"
        "ip_@ip_id=morale@ @ip_name=Morale@"
        " @ip_text=Morale_is_the_fighting_spirit.@\n"),
    "postfx.txt": (
        "postfx_paramsfile version 1\n"
        "@px_count=1@\n"
        "pfx_@px_id=default@ @px_flags=0@ @px_tonemap=1@  @px_a1=0.000000@"
        " @px_a2=1.000000@ @px_a3=1.000000@ @px_a4=1.000000@ "
        " @px_b1=1.000000@ @px_b2=0.000000@ @px_b3=1.000000@ @px_b4=1.000000@ "
        " @px_c1=1.000000@ @px_c2=1.000000@ @px_c3=1.000000@"
        " @px_c4=0.000000@\n"),
    "scenes.txt": (
        "scenesfile version 1\n"
        " @sc_count=2@\n"
        "scn_@sc_id=town@ @sc_second=town@ @sc_flags=0@ @sc_mesh=sh_town@"
        " @sc_body=bo_town@ @sc_minx=-100.000000@ @sc_miny=-100.000000@"
        " @sc_maxx=100.000000@ @sc_maxy=100.000000@ @sc_water=-100.000000@"
        " @sc_terrain=0x000000003005cf3a@ \n"
        "  @sc_pcount=2@  @sc_passage1=100000@  @sc_passage2=1@ \n"
        "  @sc_ccount=1@  @sc_chest=1@ \n"
        " @sc_outer=outer_terrain_town@ \n"
        "scn_tavern tavern 256 interior_tavern bo_interior_tavern -50.000000"
        " -50.000000 50.000000 50.000000 -100.000000 0 \n"
        "  0 \n"
        "  0 \n"
        " 0 \n"),
}
SLOT = re.compile(r"@([a-z_0-9]+)=([^@]*)@")
BYTE_ORDER_MARK = b"\xef\xbb\xbf"


def slots_of(template):
    return [m.group(1) for m in SLOT.finditer(template)]


def template_bytes(text):
    """A template's text as bytes; a character from U+DC80 to U+DCFF stands
    for the byte 0x80 to 0xFF, so that a template can hold any byte."""
    return text.encode("utf-8", "surrogateescape")


def fill(template, values):
    """The template's bytes with `values` in their slots, defaults elsewhere."""
    out = bytearray()
    position = 0
    for match in SLOT.finditer(template):
        out += template_bytes(template[position:match.start()])
        name, default = match.group(1), match.group(2)
        out += values.get(name, template_bytes(default))
        position = match.end()
    out += template_bytes(template[position:])
    return bytes(out)


# The names mode's list files. Besides slots, they hold fixed records whose
# ids a literal reading would turn into code or into another record: ids that
# are no Python names, that differ only in case, that repeat, that lack
# their prefix, keywords with and without it. The comments give what the
# names mode writes for each record: its operand (a quoted name, or "#" for
# the numbered form) and, for items and factions, whether it has a bare
# name.
VARIABLES = [
    "@v_first=g_first@",
    "g_Case",
    "g_case",             # not the same name as g_Case: globals keep case
    "g_dup",
    "g_dup",              # "#": the build finds the first
    " g_spaced\t ",       # blanks and tabs at the ends are no part of it
    "g_x\"+__import__('os').system('x')+\"",
    "g_back\\",
    "g_nul\x00x",
    "g_cr\rmid",
    "g_high\udcff\udcfe",
    "$g_appended",        # "#": an entry that a build appends itself
    "@v_second=g_second@",
]
ITEMS = [
    ("itm_sword", "Sword"),                       # bare
    ("itm_Sword", "Sword"),                       # "#", the name of 0
    ("@i_id=itm_spear@", "@i_name=Spear@"),       # bare
    ("itm_@i_suffix=shield@", "Shield"),          # bare
    ("itm_x,__import__('os').system('x')", "X"),
    ("itm_x);import\tos", "X"),
    ("sword", "Sword"),                           # "#", no prefix
    ("itm_axe", "Axe"),                           # not bare: 8 is itm_axe
    ("itm_axe", "Axe"),                           # "#"
    ("itm_import", "Import"),                     # bare
    ("import", "Import"),                         # "#", no prefix
    ("itm_", "Nothing"),                          # an empty name, not bare
    ("itm_a\"b\\", "Quote"),
    ("itm_\udcffb", "High"),                      # not ASCII, not bare
    ("__import__", "Import"),                     # "#", no prefix
    ("itm_AXE", "Axe"),                           # "#", the name of 7
]
FACTIONS = [
    ("fac_commoners", "Commoners"),               # bare
    ("@f_id=fac_outlaws@", "@f_name=Outlaws@"),   # bare
    ("fac_@f_suffix=players@", "Players"),        # bare
    ("fac_x);import\tos", "X"),
    ("fac_x(1)", "X"),
    ("__import__", "Import"),                     # "#", no prefix
    ("fac_Commoners", "Commoners"),               # "#", the name of 0
    ("fac_kingdom", "Kingdom"),                   # not bare: 8 is the same
    ("fac_kingdom", "Kingdom"),                   # "#"
    ("fac_lambda", "Lambda"),                     # bare
    ("lambda", "Lambda"),                         # "#", no prefix
    ("fac_", "Nothing"),                          # an empty name, not bare
    ("fac_\udcffx", "High"),                      # not ASCII, not bare
    ("fac_a\"b\\", "Quote"),
    ("fac_x.y", "Dot"),                           # not bare
]
SCENES = [
    ("scn_town", "town"),
    ("@sc_id=scn_castle@", "@sc_name=castle@"),
    ("scn_@sc_suffix=arena@", "arena"),
    ("scn_Town", "Town"),                         # "#"
    ("scn_a\"b\\", "ab"),
    ("town_2", "town_2"),                         # "#", no prefix
    ("scn_\x01x", "x"),
]
PRESENTATIONS = [
    "prsnt_menu", "@p_id=prsnt_credits@", "prsnt_@p_suffix=map@",
    "prsnt_MENU",                                 # "#"
    "prsnt_x\"),__import__('os').system('x'),(\"",
]
MAP_ICONS = [  # map icons have no prefix: every id is a name
    "player", "@mi_id=town@",
    "Player",                                     # "#"
    "icon_x", "x\"),__import__('os').system('x'),(\"", "town_\x7f",
]
# Meshes and sounds give the bare names of presentations' meshes and of map
# icons' sounds: presentation i has mesh i + 1, map icon i sound i + 1 (0
# stands for none). The comments give whether each has a bare name.
MESHES = [
    "mesh_none",
    "mesh_window",                                # bare
    "@me_id=mesh_load@",                          # bare
    "mesh_@me_suffix=pic@",                       # bare
    "mesh_x(1)",                                  # a call: not bare
    "__import__",                                 # no prefix: not bare
]
SOUNDS = [
    "snd_none",
    "snd_gong",                                   # bare
    "@so_id=snd_bell@",                           # bare
    "snd_@so_suffix=horn@",                       # bare
    "snd_x);import\tos",                         # not bare
    "snd_Gong",                                   # not bare: the name of 1
]                                                 # map icon 5: past the list
QUICK_STRINGS = [
    "qstr_Hello_there Hello_there",
    "qstr_welcome @q_text=Welcome_{s1}@",
    "qstr_Hello_there_1 Hello_there",             # "#", the text of 0
    "qstr_tab a\tb",                              # "#", a tab
    "qstr_three a b",                             # "#", no text
    "qstr_code \"),__import__('os').system('x'),(\"",
    "qstr_back back\\",
    "qstr_nul a\x00b",
    "@q_key=qstr_key@ key_text",
]


def faction_file(records):
    count = len(records)
    relations = " ".join(["0.000000"] * count)
    text = f"factionsfile version 1\n{count}\n"
    for i, (record_id, name) in enumerate(records):
        # The rank count opens the next faction's line.
        text += ("0 " if i else "") + f"{record_id} {name} 0 11184810 \n"
        text += relations + "\n"
    return text + "0"


def item_file(records):
    """Item i has faction i as its one merchandise faction."""
    text = f"itemsfile version 3\n{len(records)}\n"
    for i, (record_id, name) in enumerate(records):
        text += (f" {record_id} {name} {name} 1  mesh_x 0  1 0 100 0 "
                 f"1.000000 100 0 0 0 0 0 0 0 0 0 0 0\n 1\n {i}\n0\n\n")
    return text


def mesh_file(records):
    fields = ("0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 "
              "1.000000 1.000000 1.000000")
    return f"{len(records)}\n" + "".join(
        f"{record_id} 0 resource {fields}\n" for record_id in records)


def sound_file(records):
    return (f"soundsfile version 3\n1\n a.wav 0\n{len(records)}\n" +
            "".join(f"{record_id} 0 1 0 0 \n" for record_id in records))


def scene_file(records):
    text = f"scenesfile version 1\n {len(records)}\n"
    for record_id, name in records:
        text += (f"{record_id} {name} 256 none none 0.000000 0.000000 "
                 "120.000000 120.000000 -100.000000 0x0000000030000500\n"
                 "  1  100000 \n  0 \n 0 \n")
    return text


LIST_TEMPLATES = {
    "variables.txt": "".join(v + "\n" for v in VARIABLES[:5]) + " \t\n" +
                     "".join(v + "\n" for v in VARIABLES[5:]),
    "item_kinds1.txt": item_file(ITEMS),
    "factions.txt": faction_file(FACTIONS),
    "scenes.txt": scene_file(SCENES),
    "presentations.txt": "presentationsfile version 1\n"
                         f" {len(PRESENTATIONS)}\n" +
                         "".join(f"{p} 0 {i + 1} 0\n\n\n"
                                 for i, p in enumerate(PRESENTATIONS)),
    "map_icons.txt": f"map_icons_file version 1\n{len(MAP_ICONS)}\n" + "".join(
        f"{m} 0 player 0.150000 {i + 1} 0.000000 0.000000 0.000000 0\n\n\n"
        for i, m in enumerate(MAP_ICONS)),
    "meshes.txt": mesh_file(MESHES),
    "sounds.txt": sound_file(SOUNDS),
    "quick_strings.txt": "@q_count=9@\n" +
                         "".join(q + "\n" for q in QUICK_STRINGS),
}
# The module files that may hold bare names, with the ID modules whose
# names they take: the troops' factions and items, the items' factions, the
# presentations' meshes, the map icons' sounds, the party templates' and
# parties' troops, factions, templates and icons, the skins' blood.
BARE_NAME_MODULES = {
    "module_troops.py": ("ID_items", "ID_factions", "ID_scenes"),
    "module_items.py": ("ID_factions",),
    "module_presentations.py": ("ID_meshes",),
    "module_map_icons.py": ("ID_sounds",),
    "module_party_templates.py": ("ID_troops", "ID_factions", "ID_map_icons"),
    "module_parties.py": ("ID_troops", "ID_factions", "ID_party_templates",
                          "ID_map_icons"),
    "module_skins.py": ("ID_particle_systems",),
}
PLAIN_NAME = re.compile(r"[a-z0-9_]+")


def list_operands(tag, count):
    """One operation whose operands name every record of a list of `count`
    records, and one past its end."""
    return f"2133 {count + 1} " + " ".join(
        str(tag << 56 | i) for i in range(count + 1))


# A troop for every faction, the last past the list's end, and one whose
# inventory holds every item, with flags 0 and with a modifier, an empty
# slot, a token with a leading zero, one with a sign, and a lone last item.
NAMES_TROOPS = "".join(
    f"trp_faction_{i} F Fs 0 0 0 0 {i} 0 0\n  -1 0\n  1 2 3 4 5\n"
    "  1 2 3 4 5 6 7\n  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n"
    for i in range(len(FACTIONS) + 1)) + (
    "trp_items I Is 0 0 0 0 0 0 0\n  " +
    " ".join(f"{i} 0 {i} 16777216" for i in range(len(ITEMS) + 1)) +
    " -1 0 02 0 +2 0 3\n  1 2 3 4 5\n  1 2 3 4 5 6 7\n  1 2 3 4 5 6\n"
    "  1 2 3 4 5 6 7 8\n")
NAMES_TROOP_COUNT = len(FACTIONS) + 2
# Operands that name every record of each list (tags 2, 4, 6, 10, 21, 22
# and 18 of the list files above; 7, 8, 9, 14, 15, 16, 19, 20, 23, 24 and
# 25 of the template's files), in a script of their own.
NAMES_OPERATIONS = [
    list_operands(2, len(VARIABLES)), list_operands(4, len(ITEMS)),
    list_operands(6, len(FACTIONS)), list_operands(10, len(SCENES)),
    list_operands(21, len(PRESENTATIONS)),
    list_operands(22, len(QUICK_STRINGS)), list_operands(18, len(MAP_ICONS)),
    list_operands(7, 2), list_operands(8, 2), list_operands(9, 2),
    list_operands(14, 2), list_operands(15, 2), list_operands(16, len(SOUNDS)),
    list_operands(19, 2), list_operands(20, len(MESHES)), list_operands(23, 2),
    list_operands(24, 2), list_operands(25, 2),
]
NAMES_SCRIPT = (f"names_script -1\n{len(NAMES_OPERATIONS)} " +
                " ".join(NAMES_OPERATIONS) + "\n")


# The module file that the round trip leaves out of every run of the names
# template: its items whose ids hold capitals cannot come back, since a
# build lowers them.
NAMES_LEFT_OUT = frozenset({"module_items.py"})
# The slots of the names template that hold a record's id, or what its id
# is made of, by file.
ID_SLOTS = {
    "troops.txt": ["t_id"],
    "scripts.txt": ["s_name"],
    "mission_templates.txt": ["m_id"],
    "menus.txt": ["n_id"],
    "strings.txt": ["r_id"],
    "variables.txt": ["v_first", "v_second"],
    "quick_strings.txt": ["q_key", "q_text"],
    "presentations.txt": ["p_id", "p_suffix"],
    "scene_props.txt": ["sp_id"],
    "item_kinds1.txt": ["i_id", "i_suffix"],
    "tableau_materials.txt": ["tm_id"],
    "map_icons.txt": ["mi_id"],
    "factions.txt": ["f_id", "f_suffix"],
    "quests.txt": ["qu_id"],
    "party_templates.txt": ["pt_id"],
    "parties.txt": ["pa_id"],
    "sounds.txt": ["so_id", "so_suffix"],
    "music.txt": ["mu_file"],
    "skills.txt": ["sk_id"],
    "meshes.txt": ["me_id", "me_suffix"],
    "particle_systems.txt": ["ps_id"],
    "actions.txt": ["ac_id"],
    "scenes.txt": ["sc_id", "sc_suffix", "sc_name"],
}


def with_count(template, head, count, tail):
    """`template` with the count line after `head` set to `count` and `tail`
    appended."""
    assert template.startswith(head)
    rest = template[len(head):]
    return head + count + rest[rest.index("\n"):] + tail


NAMES_TEMPLATES = dict(TEMPLATES)
NAMES_TEMPLATES.update(LIST_TEMPLATES)
NAMES_TEMPLATES["troops.txt"] = with_count(
    TEMPLATES["troops.txt"], "troopsfile version 2\n",
    str(2 + NAMES_TROOP_COUNT), NAMES_TROOPS)
NAMES_TEMPLATES["scripts.txt"] = with_count(
    TEMPLATES["scripts.txt"], "scriptsfile version 1\n", " 3", NAMES_SCRIPT)


def clean_modification(names=False, **overrides):
    """Every file of the template (with --names, the names template) with
    its defaults, or as given."""
    templates = NAMES_TEMPLATES if names else TEMPLATES
    files = {name: fill(text, {}) for name, text in templates.items()}
    files.update(overrides)
    return files


def bare_name_of(module_id, prefix):
    """The bare name that a record of `module_id` may have, or None: the
    prefix and the id, plain lower case, no keyword."""
    name = prefix + module_id
    if (module_id and PLAIN_NAME.fullmatch(module_id)
            and not keyword.iskeyword(name)):
        return name
    return None


def bare_names(files):
    """The bare names that each list among `files` may give, by ID module:
    the prefix and a module id, for every module id that one of the list
    file's tokens can give (the token, less the file's prefix or less its
    first four bytes, as the troops' are cut). More than the run writes,
    since the rule also wants a name that no other record shares, and every
    one a plain name of its list's prefix; tokens, not the layout, so that a
    payload that breaks the layout leaves every name of the list allowed."""
    names = {}
    for module, id_list in ID_LISTS.items():
        data = files.get(id_list.file)
        if data is None:
            continue
        if data.startswith(BYTE_ORDER_MARK):
            data = data[len(BYTE_ORDER_MARK):]
        found = set()
        for token in module_build.tokens(data.decode("latin-1")):
            ids = {token, token[4:]}
            if id_list.file_prefix and token.startswith(id_list.file_prefix):
                ids.add(token[len(id_list.file_prefix):])
            found.update(filter(None, (bare_name_of(i, id_list.prefix)
                                       for i in ids)))
        names[module] = found
    return names


def names_allowed(bare, module_name):
    """The bare names that `module_name` may hold, given the names of each
    list as bare_names gives them."""
    return set().union(*(bare.get(module, set())
                         for module in BARE_NAME_MODULES.get(module_name, ())))


# Payloads placed, one at a time, in every field of every file.
PAYLOADS = [
    b'"', b'x"y', b'"),__import__(\'os\').system(\'x\'),("', b"\\", b"x\\",
    b'\\"', b'\\\\"', b"\\x41", b"\\n", b"a\x00b", b"\x00", b"\x01", b"\x7f",
    b"\x1b[31m", b"\x0b", b"\x0c", b"a\tb", b"a\rb", b"\r", b"\rx",
    b"\xff\xfe", b"\xd6\xd0\xce\xc4", "\u4e2d\u6587".encode(), b"\xc0\xaf",
    b"\xed\xa0\x80", b"\xe2\x80\xa8", b"\xc2\x85", b"\xef\xbb\xbf", b"\x85",
    b"__import__('os').system('x')", b"1;import os", b"0)#", b"0]#", b"(",
    b")", b"]", b"#", b"'''", b'"""', b"lambda:0", b"1+1", b"os", b"True",
    b"None", b"0x10", b"1e5", b"1_000", b"0o7", b".5", b"5.", b"1j", b"-",
    b"+", b"--1", b"-1+__import__('os').system('x')", b"007", b"-010", b"00",
    b"08", b"99999999999999999999999999999", b"-99999999999999999999999",
    b"18446744073709551616", b"-9223372036854775809", b"2147483648",
    b"-2147483649", b"4294967295", b"-1", b"+5", b"1.", b"-0.0", b"",
    b"a b", b"mno_x", b"menu_x", b"trp_x", b"mst_x", b"dlga_x:y", b":",
    b"NO_VOICEOVER", b"1224979098644774916", b"360287970189639780",
]


class Run:
    """One run of morvane in a fresh folder, with --all when `all_files` is
    set and --names when `names` is: its status, console and files, and the
    bare names that each list may give, as `bare_names_of` gives them, by ID
    module, for the files. Every file that the run leaves besides its inputs
    is read: the module files of MODULE_OUTPUTS, the ID files, the copy of
    variables.txt, and any other, which is a problem. Where `round_trip` is
    a RoundTrip (a run with --all --names only), the round-trip build builds
    the module files again from the folder before it is removed
    (round_trip_problems), when the run printed no warning but those the
    RoundTrip allows."""

    def __init__(self, files, label, names=False, bare_names_of=bare_names,
                 all_files=True, round_trip=None):
        self.label = label
        self.names = names
        self.all_files = all_files
        self.inputs = set(files)
        self.variables = files.get("variables.txt")
        self.variables_copy = None
        self.id_files = {}
        self.bare_names = bare_names_of(files) if names else {}
        self.round_trip = None
        self.found = None
        folder = Path(tempfile.mkdtemp(prefix="morvane-hostile-"))
        try:
            for name, data in files.items():
                (folder / name).write_bytes(data)
            env = dict(os.environ)
            # A sanitizer report must not look like the program's own
            # exit status 1.
            env["ASAN_OPTIONS"] = "exitcode=99:" + env.get("ASAN_OPTIONS", "")
            env["UBSAN_OPTIONS"] = ("halt_on_error=1:exitcode=99:" +
                                    env.get("UBSAN_OPTIONS", ""))
            options = (["--all"] if all_files else []) + (
                ["--names"] if names else [])
            result = subprocess.run([MORVANE] + options,
                                    cwd=folder, stdin=subprocess.DEVNULL,
                                    capture_output=True, env=env, timeout=600)
            self.status = result.returncode
            self.stderr = result.stderr
            self.outputs = {}
            self.unknown = []
            for path in sorted(folder.iterdir()):
                if path.name == "reserved" and path.is_dir():
                    self.read_reserved(path)
                elif path.name not in self.inputs:
                    self.unknown.append(path.name)
            self.warnings = warnings_of(result.stdout)
            if (round_trip is not None and self.status == 0 and
                    (round_trip.warnings is None
                     or self.warnings <= round_trip.warnings)):
                assert names and all_files, "a round trip needs --all --names"
                self.round_trip = round_trip_problems(folder,
                                                      round_trip.left_out)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def read_reserved(self, reserved):
        for path in sorted(reserved.iterdir()):
            if path.name in MODULE_OUTPUTS and path.is_file():
                self.outputs[path.name] = path.read_bytes()
            elif path.name in ID_OUTPUTS and path.is_file():
                self.id_files[path.name] = path.read_bytes()
            elif path.name == VARIABLES_COPY and path.is_file():
                self.variables_copy = path.read_bytes()
            else:
                self.unknown.append(f"reserved/{path.name}")

    def check(self, pool=None):
        """Finds what is wrong with this run and keeps it for problems();
        with a process pool, checks the module files side by side, the
        largest first."""
        modules = sorted(self.outputs, key=lambda n: -len(self.outputs[n]))
        checked = (pool.map if pool else map)(
            module_problems, [self.label] * len(modules), modules,
            [self.outputs[name] for name in modules],
            [names_allowed(self.bare_names, name)
             | self.imported_id_names(self.outputs[name])
             for name in modules])
        found = self.run_problems()
        for problems in checked:
            found += problems
        self.found = found

    def imported_id_names(self, module):
        """The names that the ID files which a module file imports bind, of
        those the run wrote: where a modification has no object tags, its
        operands may be any of them. The ID files themselves are checked
        as data (run_problems)."""
        names = set()
        for imported in IMPORTED_ID_FILE.findall(module):
            data = self.id_files.get(imported.decode() + ".py", b"")
            for line in data.split(b"\r\n"):
                match = ID_LINE.fullmatch(line)
                if match is not None:
                    names.add(match.group(1).decode())
        return names

    def problems(self):
        """Everything wrong with this run, each naming the input."""
        if self.found is None:
            self.check()
        return self.found

    def run_problems(self):
        """What is wrong with this run besides its module files' contents."""
        found = []
        if self.status not in (0, 1):
            tail = self.stderr.decode("latin-1")[-2000:]
            found.append(f"{self.label}: exit status {self.status}\n{tail}")
        for name in self.unknown:
            found.append(f"{self.label}: {name}: written, but this test "
                         "knows no such output")
        # The files of the all-files mode never end a run: a run that went
        # to its end wrote each of them that it had, and only with --all.
        for input_name, module in ALL_FILES_OUTPUTS.items():
            wanted = (self.all_files and self.status == 0
                      and input_name in self.inputs)
            if wanted and module not in self.outputs:
                found.append(f"{self.label}: {module} is missing")
            if not self.all_files and module in self.outputs:
                found.append(f"{self.label}: {module} written without --all")
        # reserved/variables.txt is no Python: it must be the input's bytes,
        # and only a names run writes it.
        if self.variables_copy is not None and (
                not self.names or self.variables_copy != self.variables):
            found.append(f"{self.label}: reserved/variables.txt is not a "
                         "copy of variables.txt")
        if (self.names and self.status == 0 and self.variables is not None
                and self.variables_copy is None):
            found.append(f"{self.label}: reserved/variables.txt is missing")
        found += self.id_file_problems()
        found += [f"{self.label}: {problem}" for problem in
                  self.round_trip or ()]
        return found

    def id_file_problems(self):
        """An ID file is data: lines of a bare name of its list and an
        index, in file order. A names run that went to its end writes one
        for each ID file that a module file it wrote imports, of a list it
        had, and no other; a run without --names writes none."""
        found = []
        wanted = set()
        if self.names and self.status == 0:
            for data in self.outputs.values():
                for module in imported_id_modules(data):
                    if ID_LISTS[module].file in self.inputs:
                        wanted.add(f"{module}.py")
        for name in sorted(set(self.id_files) | wanted):
            if name not in self.id_files:
                if self.status == 0:
                    found.append(f"{self.label}: reserved/{name} is missing")
                continue
            if name not in wanted:
                found.append(f"{self.label}: reserved/{name}: written, but "
                             "no module file written imports it"
                             + ("" if self.names else " (and no --names)"))
            module = ID_OUTPUTS[name]
            found += [f"{self.label}: reserved/{name}: {problem}" for problem
                      in id_file_faults(self.id_files[name],
                                        ID_LISTS[module].prefix,
                                        self.bare_names.get(module, set()))]
        return found


IMPORT_LINE = re.compile(rb"^from (ID_\w+) import \*\r?$", re.MULTILINE)
ID_LINE = re.compile(rb"([a-z0-9_]+) = (0|[1-9][0-9]*)")


def imported_id_modules(data):
    """The ID modules that a module file imports, as its frame names them."""
    return [name.decode() for name in IMPORT_LINE.findall(data)
            if name.decode() in ID_LISTS]


# An import line of an ID file in a module file.
IMPORTED_ID_FILE = re.compile(rb"^from (ID_[a-z_]+) import \*\r$", re.M)


def id_file_faults(data, prefix, allowed):
    """What makes an ID file more than lines `<bare name> = <index>` (CR LF),
    each name one that its list may give, once, the indexes rising."""
    faults = []
    lines = data.split(b"\r\n")
    if lines.pop() != b"":
        faults.append("the last line does not end with CR LF")
    seen = set()
    last = -1
    for number, line in enumerate(lines, 1):
        match = ID_LINE.fullmatch(line)
        if match is None:
            faults.append(f"line {number}: {line[:80]!r} is not a bare name "
                          "and its index")
            continue
        name, index = match.group(1).decode(), int(match.group(2))
        if not name.startswith(prefix) or name not in allowed:
            faults.append(f"line {number}: {name} is no bare name of its list")
        if name in seen:
            faults.append(f"line {number}: {name} a second time")
        if index <= last:
            faults.append(f"line {number}: index {index} after {last}")
        seen.add(name)
        last = index
    return faults[:5]


# A round trip of a run: the module files it leaves out, and the warnings
# (warnings_of) under which it is still built, or None for any. A warning
# that the template does not give says that the input is malformed, which
# the program and the round-trip build may read otherwise.
RoundTrip = namedtuple("RoundTrip", "left_out warnings")
WARNING = re.compile("警告：[^\n]*?格式不正确")


def warnings_of(console):
    """The malformed-line warnings of a run's console text."""
    return frozenset(WARNING.findall(console.decode("gbk", "replace")))


def round_trip_problems(folder, left_out=()):
    """The round-trip build's comparison of every module file and ID file in
    folder/reserved but those `left_out` with the inputs: every quoted and
    bare name must bind the record its operand or field means, every record
    come back. An input that the round-trip build cannot read is left out
    with the files built from it."""
    unreadable = []
    try:
        lists = module_build.read_lists(folder, unreadable)
    except module_build.RoundTripError:
        return []
    except Exception as error:  # the round-trip build's own fault
        return [f"the round-trip build fails on the lists: {error!r}"]
    problems = []
    for path in sorted((Path(folder) / "reserved").glob("*.py")):
        kind = next((kind for kind in module_build.KINDS
                     if kind.module == path.name), None)
        if kind is None or kind.input in unreadable or path.name in left_out:
            continue
        try:
            result = module_build.compare_kind(folder, kind, lists)
        except module_build.FormatError:
            continue
        except module_build.RoundTripError as error:
            # A list that it could not read is missing to it.
            if not any(f"({name} is missing)" in str(error)
                       for name in unreadable):
                problems.append(f"{path.name}: the round trip: error: {error}")
        except Exception as error:  # the round-trip build's own fault
            problems.append(f"{path.name}: the round-trip build fails: "
                            f"{error!r}")
        else:
            if result.difference:
                problems.append(f"{path.name}: the round trip: "
                                f"{result.difference}")
    return problems


def module_problems(label, name, data, extra_names):
    """The problems of one generated module file, each naming the input."""
    return [f"{label}: {name}: {problem}" for problem in
            module_checker.check_source(data, name,
                                        extra_names=extra_names)[:5]]


def worker_count(tasks):
    """How many worker processes take `tasks` tasks: one a core, at most
    MAX_WORKERS. Shards that run side by side each take as many, so that
    the last one left still has every core."""
    return max(1, min(tasks, os.cpu_count() or 1, MAX_WORKERS))


def process_pool(workers):
    return ProcessPoolExecutor(workers, initializer=use_program,
                               initargs=(MORVANE,))


def use_program(morvane):
    """Sets the program that a worker process runs."""
    global MORVANE
    MORVANE = morvane


def checked_run(case, names, bare_names_of, all_files):
    label, files, *round_trip = case
    run = Run(files, label, names, bare_names_of, all_files,
              round_trip[0] if round_trip else None)
    run.check()
    return run


def run_all(cases, names=False, bare_names_of=bare_names, all_files=True):
    """Runs (label, files) cases side by side in worker processes, with
    --all when `all_files` is set and --names when `names` is, each checked
    by the process that ran it; returns the runs. A case (label, files,
    left_out) is also built again by the round trip, but for the module
    files `left_out`."""
    cases = list(cases)
    if not cases:
        return []
    workers = worker_count(len(cases))
    with process_pool(workers) as pool:
        # A few chunks a worker: fewer messages, and the ends still even.
        chunk = max(1, len(cases) // (workers * 8))
        return list(pool.map(checked_run, cases, repeat(names),
                             repeat(bare_names_of), repeat(all_files),
                             chunksize=chunk))


def check_side_by_side(run):
    """`run` checked with each of its module files in a process of its own,
    for runs whose files take seconds each."""
    with process_pool(worker_count(len(run.outputs))) as pool:
        run.check(pool)
    return run


def shared_by_shards(test):
    """Marks a test that runs in every shard, on that shard's share of its
    inputs."""
    test.shared_by_shards = True
    return test


class HostileCorpus(unittest.TestCase):

    def assertNoProblems(self, runs):
        problems = [p for run in runs for p in run.problems()]
        if problems:
            self.fail("\n".join(problems[:40]) +
                      f"\n({len(problems)} problems in all)")

    def check_every_payload(self, templates, names):
        # Run k places the payload in field k of every file at once; a run
        # that one file ends early is repeated file by file, so that every
        # field of every file is seen in a written module. A shard does every
        # N-th run, from its own index, and the repeats of those.
        slots = {name: slots_of(text) for name, text in templates.items()}
        widest = max(len(s) for s in slots.values())

        def placed(name, k):
            return k < len(slots[name])

        cases = []
        for p, payload in enumerate(PAYLOADS):
            for k in range(widest):
                files = {}
                fields = []
                for name, template in templates.items():
                    values = {}
                    if placed(name, k):
                        values[slots[name][k]] = payload
                        fields.append(slots[name][k])
                    files[name] = fill(template, values)
                cases.append((f"payload {payload!r} in {', '.join(fields)}",
                              files, p, k))
        index, count = SHARD
        cases = cases[index::count]
        runs = run_all([(label, files) for label, files, _, _ in cases], names)
        self.assertNoProblems(runs)

        retries = []
        for run, (_, _, p, k) in zip(runs, cases):
            if run.status == 0:
                continue
            for name, template in templates.items():
                if placed(name, k):
                    slot = slots[name][k]
                    files = clean_modification(
                        names, **{name: fill(template, {slot: PAYLOADS[p]})})
                    retries.append((f"payload {PAYLOADS[p]!r} in {slot}",
                                    files))
        retried = run_all(retries, names)
        self.assertNoProblems(retried)
        written = sum(len(r.outputs) for r in runs + retried)
        copies = sum(r.variables_copy is not None for r in runs + retried)
        print(f"\n  shard {index}/{count}: {len(runs)} runs and "
              f"{len(retried)} single-file runs, {written} files checked"
              + (f", {copies} copies of variables.txt" if names else ""),
              file=sys.stderr)
        # Most runs must get as far as writing, or the check saw nothing.
        self.assertGreater(sum(r.status == 0 for r in runs), len(runs) // 2)
        return runs + retried

    @shared_by_shards
    def test_every_payload_in_every_field(self):
        self.check_every_payload(TEMPLATES, names=False)

    @shared_by_shards
    def test_every_payload_in_every_id_leaves_the_names_bound(self):
        # One payload in one id of the names template at a time, built
        # again by the round trip: every name that the other files give a
        # record still binds it, and every ID file holds the names that may
        # be written bare. The file of the id itself is left out (a hostile
        # id need not come back). Only payloads that leave the files as
        # well-formed as the template are built (a payload that breaks a
        # layout is seen by the other checks), and none that holds a CR,
        # which the program keeps in a token and the round-trip build reads
        # as a blank.
        clean = Run(clean_modification(names=True), "the clean template",
                    names=True)
        self.assertEqual(clean.status, 0, clean.stderr)
        cases = []
        for payload in PAYLOADS:
            for name, slots in ID_SLOTS.items():
                for slot in slots:
                    files = clean_modification(names=True, **{
                        name: fill(NAMES_TEMPLATES[name], {slot: payload})})
                    round_trip = (None if b"\r" in payload else RoundTrip(
                        NAMES_LEFT_OUT | {INPUT_MODULES.get(name)},
                        clean.warnings))
                    cases.append((f"payload {payload!r} in {slot}", files,
                                  round_trip))
        index, count = SHARD
        runs = run_all(cases[index::count], names=True)
        self.assertNoProblems(runs)
        compared = sum(r.round_trip is not None for r in runs)
        print(f"\n  shard {index}/{count}: {len(runs)} runs with a payload in "
              f"an id, {compared} built again", file=sys.stderr)
        self.assertGreater(compared, len(runs) // 2)

    @shared_by_shards
    def test_every_payload_in_every_field_with_names(self):
        runs = self.check_every_payload(NAMES_TEMPLATES, names=True)
        # The troops files held bare names, so the allowlist was in use.
        with_bare_names = sum(
            b"fac_outlaws," in r.outputs.get("module_troops.py", b"")
            for r in runs)
        self.assertGreater(with_bare_names, len(runs) // 2)

    def test_an_output_it_does_not_know_fails(self):
        # The program, followed by files that no list here names: a module
        # file and another file in reserved/, and one beside the inputs.
        with tempfile.TemporaryDirectory(prefix="morvane-more-") as folder:
            program = Path(folder) / "morvane-and-more"
            program.write_text(
                f'#!/bin/sh\n"{MORVANE}" "$@" || exit\n'
                ": > reserved/module_unheard_of.py\n"
                ": > reserved/notes.txt\n: > beside.txt\n")
            program.chmod(0o755)
            with mock.patch(f"{__name__}.MORVANE", str(program)):
                run = Run(clean_modification(), "the clean template")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(sorted(run.outputs),
                         sorted(OUTPUTS + list(ALL_FILES_OUTPUTS.values())))
        self.assertEqual(run.problems(), [
            f"the clean template: {name}: written, but this test knows no "
            "such output"
            for name in ("beside.txt", "reserved/module_unheard_of.py",
                         "reserved/notes.txt")])

    def test_a_name_bound_to_another_record_fails(self):
        # The program, then its ID file of factions bound fac_outlaws to
        # another faction, and an ID file that no module file imports: the
        # troop that names that faction no longer gives back its input.
        with tempfile.TemporaryDirectory(prefix="morvane-more-") as folder:
            program = Path(folder) / "morvane-and-more"
            program.write_text(
                f'#!/bin/sh\n"{MORVANE}" "$@" || exit\n'
                "sed -i 's/^fac_outlaws = 1/fac_outlaws = 2/' "
                "reserved/ID_factions.py\n"
                ": > reserved/ID_quests.py\n")
            program.chmod(0o755)
            with mock.patch(f"{__name__}.MORVANE", str(program)):
                run = Run(clean_modification(names=True), "the template",
                          names=True, round_trip=RoundTrip(NAMES_LEFT_OUT,
                                                           None))
        self.assertEqual(run.status, 0, run.stderr)
        problems = run.problems()
        for problem in [
                "reserved/ID_factions.py: line 2: index 2 after 2",
                "reserved/ID_quests.py: written, but no module file written "
                "imports it",
                "module_troops.py: the round trip: record 3 (trp_faction_1): "
                "faction: file 1, module 2",
                "ID_factions.py: the round trip: line 1: written "
                "'fac_outlaws = 2', the bare names give 'fac_outlaws = 1'"]:
            self.assertIn("the template: " + problem, problems)

    def test_an_id_file_that_is_more_than_names_and_indexes_fails(self):
        allowed = {"fac_a", "fac_b"}
        cases = [
            (b"", True),
            (b"fac_a = 0\r\nfac_b = 7\r\n", True),
            (b"fac_a = 0", False),                  # no CR LF
            (b"fac_a = 0\n", False),
            (b"import os = 3\r\n", False),
            (b"fac_a = 0;import os\r\n", False),
            (b"fac_c = 0\r\n", False),              # no name of the list
            (b"x = 0\r\n", False),
            (b"fac_a = 01\r\n", False),
            (b"fac_a = -1\r\n", False),
            (b"fac_a = 1\r\nfac_a = 2\r\n", False),  # a second time
            (b"fac_a = 1\r\nfac_b = 1\r\n", False),  # not in file order
        ]
        for data, passes in cases:
            with self.subTest(data=data):
                self.assertEqual(id_file_faults(data, "fac_", allowed) == [],
                                 passes)

    def test_clean_modification_writes_every_file(self):
        # Without --all the six files of the all-files mode are not read.
        for names in (False, True):
            for all_files in (False, True):
                with self.subTest(names=names, all_files=all_files):
                    run = Run(clean_modification(names), "the clean template",
                              names, all_files=all_files)
                    self.assertEqual(run.status, 0, run.stderr)
                    self.assertEqual(
                        sorted(run.outputs),
                        sorted(OUTPUTS + (list(ALL_FILES_OUTPUTS.values())
                                          if all_files else [])))
                    self.assertNoProblems([run])
                    self.assertEqual(run.variables_copy,
                                     run.variables if names else None)


# What the names mode writes for the clean names template, by the rules:
# the names script's statements, one per list, and the troops' factions and
# inventory (written "\x0d" and so on where the output holds the byte). An
# operand names the first record of its module id ignoring case (an id
# without its file's prefix is the prefix and the id, an empty id has no
# name); a bare name is a plain lower-case id that no other record shares
# ignoring case.
CODE_QUOTED = "\\\"),__import__('os').system('x'),(\\\""
NAMES_STATEMENTS = [
    '(assign,"$g_first","$g_Case","$g_case","$g_dup",VAR+4,"$g_spaced",'
    '"$g_x\\"+__import__(\'os\').system(\'x\')+\\"","$g_back\\\\",'
    '"$g_nul\\x00x","$g_cr\\x0dmid","$g_high\udcff\udcfe",VAR+11,'
    '"$g_second",VAR+13)',
    '(assign,"itm_sword",ITEM+1,"itm_spear","itm_shield",'
    '"itm_x,__import__(\'os\').system(\'x\')","itm_x);import\tos",ITEM+6,'
    '"itm_axe",ITEM+8,"itm_import",ITEM+10,ITEM+11,"itm_a\\"b\\\\",'
    '"itm_\udcffb","itm___import__",ITEM+15,ITEM+16)',
    '(assign,"fac_commoners","fac_outlaws","fac_players",'
    '"fac_x);import\tos","fac_x(1)","fac___import__",FACTION+6,'
    '"fac_kingdom",FACTION+8,"fac_lambda",FACTION+10,FACTION+11,'
    '"fac_\udcffx","fac_a\\"b\\\\","fac_x.y",FACTION+15)',
    # A scene is named by its second token, the id of its module record.
    '(assign,"scn_town","scn_castle","scn_arena",SCENE+3,"scn_ab",'
    '"scn_town_2","scn_x",SCENE+7)',
    '(assign,"prsnt_menu","prsnt_credits","prsnt_map",PRESENTATION+3,'
    '"prsnt_x' + CODE_QUOTED + '",PRESENTATION+5)',
    '(assign,"@Hello there","@Welcome {s1}",QSTR+2,QSTR+3,QSTR+4,'
    # A quick string's every "_" is written as a blank.
    '"@' + CODE_QUOTED.replace("_", " ") +
    '","@back\\\\","@a\\x00b","@key text",QSTR+9)',
    '(assign,"icon_player","icon_town",MICON+2,"icon_icon_x",'
    '"icon_x' + CODE_QUOTED + '","icon_town_\\x7f",MICON+6)',
    '(assign,"qst_deliver","qst_escort",QUEST+2)',
    '(assign,"pt_bandits","pt_patrol",PARTY_TPL+2)',
    '(assign,"p_main_party","p_town",PARTY+2)',
    '(assign,"psys_torch_smoke","psys_blood",PARTICLE_SYS+2)',
    '(assign,"spr_barrel","spr_debris",SCENE_PROP+2)',
    '(assign,"snd_none","snd_gong","snd_bell","snd_horn",'
    '"snd_x);import\tos",SOUND+5,SOUND+6)',
    '(assign,"skl_trade","skl_leadership",SKILL+2)',
    '(assign,"mesh_none","mesh_window","mesh_load","mesh_pic","mesh_x(1)",'
    '"mesh___import__",MESH+6)',
    # Tracks are named by their files: calm.ogg, fight.ogg.
    '(assign,"track_calm","track_fight",MUSIC+2)',
    '(assign,"tableau_note","tableau_second",TABLEAU+2)',
    '(assign,"anim_stand","anim_unused",ACTION+2)',
]
# Faction i of trp_faction_i; the last troop's faction is past the list.
NAMES_TROOP_FACTIONS = [
    "0", "fac_outlaws", "fac_players", "3", "4", "fac___import__", "6", "7",
    "8", "9", "10", "11", "12", "13", "14", "15",
]
# Item i with flags 0, then with modifier 1, for every item and one past
# the list; then 02 (digits only, so item 2), +2 (not digits only) and the
# lone 3.
ITEM_BARE_NAMES = {2: "itm_spear", 3: "itm_shield", 14: "itm___import__"}
NAMES_INVENTORY = ",".join(
    f"{ITEM_BARE_NAMES.get(i, i)},({ITEM_BARE_NAMES.get(i, i)},imod_cracked)"
    for i in range(len(ITEMS) + 1)) + ",itm_spear,+2,itm_shield"
# With --all: the presentations by their meshes (1 to 3 bare, 4 a call, 5
# the prefix and an id without it), the map icons by their sounds (1 shares
# its id but for case with 5, 2 and 3 bare, 4 no Python name, 6 past the
# list), and item i by faction i, as the troops' factions.
NAMES_PRESENTATIONS = [
    '("menu",0,mesh_window,[]),',
    '("credits",0,mesh_load,[]),',
    '("map",0,mesh_pic,[]),',
    '("MENU",0,4,[]),',
    '("x' + CODE_QUOTED + '",0,mesh___import__,[]),',
]
NAMES_MAP_ICONS = [
    '("%s",0,"player",0.150000,%s,0.000000,0.000000,0.000000,[]),'
    % (record_id, sound)
    for record_id, sound in (("player", "1"), ("town", "snd_bell"),
                             ("Player", "snd_horn"), ("icon_x", "4"),
                             ("x" + CODE_QUOTED, "5"), ("town_\\x7f", "6"))
]
NAMES_ITEM_STATS = (
    "weight(1.000000)|abundance(100)|head_armor(0)|body_armor(0)|"
    "leg_armor(0)|difficulty(0)|hit_points(0)|spd_rtng(0)|shoot_speed(0)|"
    "weapon_length(0)|max_ammo(0)|thrust_damage(0,cut)|swing_damage(0,cut)")
NAMES_ITEMS = [
    '["%s","%s",[("mesh_x",0)],itp_type_horse,0,100,%s,imodbits_none,[],'
    '[%s]],'
    % (record_id, name, NAMES_ITEM_STATS, faction)
    for (record_id, name), faction in zip([
        ("sword", "Sword"), ("Sword", "Sword"), ("spear", "Spear"),
        ("shield", "Shield"), ("x,__import__('os').system('x')", "X"),
        ("x);import\tos", "X"), ("sword", "Sword"), ("axe", "Axe"),
        ("axe", "Axe"), ("import", "Import"), ("import", "Import"),
        ("", "Nothing"), ('a\\"b\\\\', "Quote"), ("\udcffb", "High"),
        ("__import__", "Import"), ("AXE", "Axe")], NAMES_TROOP_FACTIONS)
]
# The data-only files' references: the templates' and parties' troops,
# factions, templates and icons (map icon 1, town, with the flags above its
# byte; faction 0 shares its id but for case), the parties' menu and AI
# target quoted, the skin's blood particles (1 and 0, each a record of its
# list).
NAMES_DATA_RECORDS = {
    "module_party_templates.py": [
        '("bandits","Bandits",icon_town|pf_disabled,0,fac_outlaws,0,'
        '[(trp_second,2,5),(),(trp_player,1,3,pmf_is_prisoner)]),',
        '("patrol","Patrol",0,0,0,courage_4,[(trp_player,3,6)]),',
    ],
    "module_parties.py": [
        '("main_party","Main_Party",icon_town|pf_disabled|pf_limit_members,'
        '"start_game_0",pt_bandits,fac_outlaws,0,ai_bhvr_hold,"town",'
        '(17.0,52.5),[(trp_player,1,0),(trp_second,10,pmf_is_prisoner)],'
        '130),',
        '("town","Town",0,"start_game_0",pt_bandits,0,0,ai_bhvr_hold,'
        '"main_party",(-1.55,-43.0),[]),',
    ],
    "module_skins.py": [
        '("man",0,"man_body","man_calf_l","m_handL","male_head",'
        '[(20,0,0.7,-0.6,"Chin_Size")],["man_hair_s","man_hair_m"],'
        '["beard_e"],["hair_blonde"],["beard_blonde"],'
        '[("manface_young",4291551424,["hair_blonde"],[4279373343])],'
        '[(1,"snd_man_die")],"skel_human",1.0,psys_blood,psys_torch_smoke,'
        '[(0.5,1,(1.0,0))]),',
    ],
}


def id_file(*names):
    """An ID file's bytes: a line `name = index` for each (name, index)."""
    return "".join(f"{name} = {index}\r\n" for name, index in names).encode()


# The ID files of the clean names template: those that the module files
# written import, each with a line for every record with a bare name.
NAMES_ID_FILES = {
    "ID_factions.py": id_file(("fac_outlaws", 1), ("fac_players", 2),
                              ("fac___import__", 5)),
    "ID_items.py": id_file(("itm_spear", 2), ("itm_shield", 3),
                           ("itm___import__", 14)),
    "ID_scenes.py": id_file(("scn_castle", 1), ("scn_arena", 2),
                            ("scn_ab", 4), ("scn_town_2", 5), ("scn_x", 6)),
    "ID_troops.py": id_file(("trp_player", 0), ("trp_second", 1),
                            *((f"trp_faction_{i}", 2 + i)
                              for i in range(len(FACTIONS) + 1)),
                            ("trp_items", NAMES_TROOP_COUNT + 1)),
    "ID_party_templates.py": id_file(("pt_bandits", 0), ("pt_patrol", 1)),
    "ID_animations.py": id_file(("anim_stand", 0), ("anim_unused", 1)),
    "ID_meshes.py": id_file(("mesh_none", 0), ("mesh_window", 1),
                            ("mesh_load", 2), ("mesh_pic", 3),
                            ("mesh___import__", 5)),
    "ID_sounds.py": id_file(("snd_none", 0), ("snd_bell", 2),
                            ("snd_horn", 3)),
    "ID_map_icons.py": id_file(("icon_town", 1), ("icon_icon_x", 3)),
    "ID_particle_systems.py": id_file(("psys_torch_smoke", 0),
                                      ("psys_blood", 1)),
}


class NamesMode(unittest.TestCase):

    def test_clean_names_template_gives_each_record_its_form(self):
        # The round trip of the run (in problems()) binds every name to its
        # record; here the forms themselves, written out by the rules.
        files = clean_modification(names=True)
        run = Run(files, "the clean names template", names=True,
                  round_trip=RoundTrip(NAMES_LEFT_OUT, None))
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.problems(), [])
        self.assertEqual(run.round_trip, [])
        self.assertEqual(run.id_files, NAMES_ID_FILES)
        scripts = run.outputs["module_scripts.py"]
        for statement in NAMES_STATEMENTS:
            with self.subTest(statement=statement[:30]):
                self.assertIn(b"\t\t" + template_bytes(statement) + b",\r\n",
                              scripts)
        troops = run.outputs["module_troops.py"]
        for i, faction in enumerate(NAMES_TROOP_FACTIONS):
            with self.subTest(faction=i):
                self.assertIn(f'  ["faction_{i}","F","Fs",0,0,0,{faction},'
                              f'\r\n  [],\r\n'.encode(), troops)
        self.assertIn(f'  ["items","I","Is",0,0,0,0,\r\n'
                      f'  [{NAMES_INVENTORY}],\r\n'.encode(), troops)
        # The slotted troop: faction 3 and items 12, 45 and 7 have no bare
        # name; skin 8 has none without skins.txt.
        self.assertIn(b'"Player","Players",tf_allways_fall_dead|8,0,0,3,\r\n'
                      b'  [12,(45,imod_cracked),7],',
                      troops)
        for module, records in (
                ("module_presentations.py", NAMES_PRESENTATIONS),
                ("module_map_icons.py", NAMES_MAP_ICONS),
                ("module_items.py", NAMES_ITEMS),
                *NAMES_DATA_RECORDS.items()):
            data = run.outputs[module]
            for record in records:
                with self.subTest(module=module, record=record[:30]):
                    self.assertIn(b"\r\n" + template_bytes(record) + b"\r\n",
                                  data)


# Inputs that a literal reading of the format's rules would have turned into
# code or into a file that Python rejects, one or more per guarantee. Each
# gives the files that differ from the clean template, the output file that
# shows it, a text that the correct output must hold as one string literal,
# and what the literal reading would have written there instead, which the
# checker must reject.
CODE = b"__import__('os').system('x')"
CODE_ITEM = "itm_x,__import__('os').system('x')"
GUARANTEES = [
    {
        "name": "a backslash is escaped, so it cannot escape the closing quote",
        "files": {"strings.txt": b"stringsfile version 1\n1\n"
                                 b"str_a\\ ,__import__('os').system('x'))#\n"},
        "output": "module_strings.py",
        "literal": "a\\",
        "literal_reading": b"strings = [\r\n"
                           b"\t(\"a\\\",\",__import__('os').system('x'))#\"),"
                           b"\r\n]",
    },
    {
        "name": "a NUL byte is escaped",
        "files": {"strings.txt": b"stringsfile version 1\n1\nstr_n a\x00b\n"},
        "output": "module_strings.py",
        "literal": "a\x00b",
        "literal_reading": b"strings = [\r\n\t(\"n\",\"a\x00b\"),\r\n]",
    },
    {
        "name": "a CR in mid-line is escaped",
        "files": {"conversation.txt":
                  b"dialogsfile version 2\n1\n"
                  b"dlga_start:close_window 4095 0 0 a\rb 0 0 NO_VOICEOVER\n"},
        "output": "module_dialogs.py",
        "literal": "a\rb",
        "literal_reading": b"dialogs = [\r\n[anyone,\"start\",\r\n\t[],\r\n"
                           b"    \"a\rb\",\"close_window\",\r\n\t[]],\r\n]",
    },
    {
        "name": "cutting a string's identifier takes an escaped quote whole",
        "files": {"strings.txt":
                  b"stringsfile version 1\n1\n"
                  b"abc\",__import__('os').system('x'))# text\n"},
        "output": "module_strings.py",
        "literal": ",__import__('os').system('x'))#",
        "literal_reading": b"strings = [\r\n"
                           b"\t(\"\",__import__('os').system('x'))#\","
                           b"\"text\"),\r\n]",
    },
    {
        "name": "cutting a dialog id takes an escaped quote whole",
        "files": {"conversation.txt":
                  b"dialogsfile version 2\n1\n"
                  b"dlga\",__import__('os').system('x'))#:close_window 4095"
                  b" 0 0 text 0 0 NO_VOICEOVER\n"},
        "output": "module_dialogs.py",
        "literal": ",__import__('os').system('x'))#",
        "literal_reading": b"dialogs = [\r\n"
                           b"[anyone,\"\",__import__('os').system('x'))#\",\r\n"
                           b"\t[],\r\n    \"text\",\"close_window\",\r\n"
                           b"\t[]],\r\n]",
    },
    {
        "name": "cutting a menu id takes an escaped quote whole",
        "files": {"menus.txt":
                  b"menusfile version 1\n1\n"
                  b"menu\"+__import__('os').system('x')+\" 0 a b 0\n"
                  b" mno_x 0 X 0 .\n"},
        "output": "module_game_menus.py",
        "literal": "+__import__('os').system('x')+\"",
        "literal_reading": b"game_menus = [\r\n"
                           b"(\"\"+__import__('os').system('x')+\\\"\",0,"
                           b"\r\n\"a\",\r\n\"b\",\r\n\t[],\r\n  [\r\n"
                           b"\t(\"x\",\r\n\t[],\r\n\t\"X\",\r\n\t[]),\r\n"
                           b"  ]),\r\n]\r\n",
    },
    {
        "name": "an interval that is not a number is quoted",
        "files": {"triggers.txt": b"triggersfile version 1\n1\n" + CODE +
                                  b" 0 0 0 0\n"},
        "output": "module_triggers.py",
        "literal": CODE.decode(),
        "literal_reading": b"triggers = [\r\n(" + CODE +
                           b",0,0,\r\n\t[],\r\n\t[]),\r\n]",
    },
    {
        "name": "a mission template's header value that is not a number is "
                "quoted",
        "files": {"mission_templates.txt":
                  b"missionsfile version 1\n1\n"
                  b"mst_a a 0)# 0\nd\n4\n0 0\n"},
        "output": "module_mission_templates.py",
        "literal": "0)#",
        "literal_reading": b"mission_templates = [\r\n(\r\n\"a\",0)#,0,"
                           b"\r\n\"d\",\r\n     [],\r\n     [\r\n    ]\r\n"
                           b"  ),\r\n]",
    },
    {
        "name": "a troop attribute that is not a number is quoted",
        "files": {"troops.txt":
                  b"troopsfile version 2\n1\n"
                  b"trp_a A As 0 0 0 0 0 0 0\n  -1 0\n"
                  b"  4 " + CODE + b" 6 7 1\n  1 2 3 4 5 6 7\n"
                  b"  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n"},
        "output": "module_troops.py",
        "literal": CODE.decode(),
        "literal_reading": b"troops = [\r\n  [\"a\",\"A\",\"As\",0,0,0,0,"
                           b"\r\n  [],\r\n  (4)|(" + CODE + b"<<8)|(6<<16)|"
                           b"(7<<24)|level(1),0,\r\n  0,\r\n  0],\r\n]\r\n",
    },
    {
        "name": "an element of a block that is never decoded is quoted",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"-1 2133 2 " + CODE + b" 1\n"},
        "output": "module_scripts.py",
        "literal": CODE.decode(),
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(2133,2,"
                           + CODE + b",1),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "leading zeros are dropped, which Python 3 rejects",
        "files": {"triggers.txt": b"triggersfile version 1\n1\n"
                                  b"007 -010 00 0 0\n"},
        "output": "module_triggers.py",
        "literal": None,
        "literal_reading": b"triggers = [\r\n(007,-010,00,\r\n\t[],\r\n"
                           b"\t[]),\r\n]",
    },
    {
        "name": "a negative operand is written as its value, not as read",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"1 2133 2 -1+" + CODE + b" 5\n"},
        "output": "module_scripts.py",
        "literal": None,
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(assign,"
                           b"-1+" + CODE + b",5),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "an operand naming no troop keeps its value, not an empty "
                "operand",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"1 2133 2 360287970189639780 5\n"},
        "output": "module_scripts.py",
        "literal": None,
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(assign,"
                           b",5),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "a register above 63 is defined in the constants module by "
                "its own number",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"1 2133 2 72057594037928000 "
                                 b"72057594037928001\n"},
        "output": "morvane_constant.py",
        "literal": None,
        "literal_reading": b"VAR = 2<<56\r\nreg64 = 1<<56|64\r\n"
                           b"reg65 = 1<<56|64\r\n",
    },
    {
        "name": "text that is not UTF-8 gets a latin-1 declaration",
        "files": {"strings.txt": b"stringsfile version 1\n1\n"
                                 b"str_gbk \xd6\xd0\xce\xc4\n"},
        "output": "module_strings.py",
        "literal": b"\xd6\xd0\xce\xc4".decode("latin-1"),
        "literal_reading": b"strings = [\r\n\t(\"gbk\",\"\xd6\xd0\xce\xc4\"),"
                           b"\r\n]",
    },
    # The files of the all-files mode.
    {
        "name": "a simple trigger's interval that is not a number is quoted",
        "files": {"simple_triggers.txt": b"simple_triggers_file version 1\n"
                                         b"1\n" + CODE + b"  0 \n"},
        "output": "module_simple_triggers.py",
        "literal": CODE.decode(),
        "literal_reading": b"simple_triggers = [\r\n(" + CODE +
                           b",\r\n\t[]),\r\n]\r\n",
    },
    {
        "name": "a presentation's mesh that is not a number is quoted",
        "files": {"presentations.txt": b"presentationsfile version 1\n 1\n"
                                       b"prsnt_a 0 " + CODE + b" 0\n\n\n"},
        "output": "module_presentations.py",
        "literal": CODE.decode(),
        "literal_reading": b"presentations = [\r\n(\"a\",0," + CODE +
                           b",[]),\r\n]\r\n",
    },
    {
        "name": "a scene prop's flags that are not a number are quoted",
        "files": {"scene_props.txt": b"scene_propsfile version 1\n 1\n"
                                     b"spr_a " + CODE + b" 0 m p 0\n\n\n"},
        "output": "module_scene_props.py",
        "literal": CODE.decode(),
        "literal_reading": b"scene_props = [\r\n(\"a\"," + CODE +
                           b",\"m\",\"p\",[]),\r\n]\r\n",
    },
    {
        "name": "a scene prop's mesh cannot close its literal early",
        "files": {"scene_props.txt": b"scene_propsfile version 1\n 1\n"
                                     b"spr_a 0 0 x\",__import__('os')."
                                     b"system('x'),\" p 0\n\n\n"},
        "output": "module_scene_props.py",
        "literal": "x\",__import__('os').system('x'),\"",
        "literal_reading": b"scene_props = [\r\n(\"a\",0,\"x\",__import__("
                           b"'os').system('x'),\"\",\"p\",[]),\r\n]\r\n",
    },
    {
        "name": "an item's damage that is not a number stays a quoted "
                "literal",
        "files": {"item_kinds1.txt": b"itemsfile version 3\n1\n"
                                     b" itm_a A A 0  1 0 2 0 1.0 100 0 0 0 0"
                                     b" 0 0 0 0 0 0 " + CODE +
                                     b"\n 0\n0\n\n"},
        "output": "module_items.py",
        "literal": CODE.decode(),
        "literal_reading": b"items = [\r\n[\"a\",\"A\",[],1,0,2,weight(1.0)|"
                           b"abundance(100)|head_armor(0)|body_armor(0)|"
                           b"leg_armor(0)|difficulty(0)|hit_points(0)|"
                           b"spd_rtng(0)|shoot_speed(0)|weapon_length(0)|"
                           b"max_ammo(0)|thrust_damage(0,cut)|swing_damage("
                           + CODE + b",0),0],\r\n]\r\n",
    },
    {
        "name": "a tableau's width that is not a number is quoted",
        "files": {"tableau_materials.txt": b"1\ntab_a 0 m " + CODE +
                                           b" 1 0 0 1 1 0 \n"},
        "output": "module_tableau_materials.py",
        "literal": CODE.decode(),
        "literal_reading": b"tableaus = [\r\n(\"a\",0,\"m\"," + CODE +
                           b",1,0,0,1,1,\r\n\t[]),\r\n]\r\n",
    },
    {
        "name": "a map icon's scale that is not a number is quoted",
        "files": {"map_icons.txt": b"map_icons_file version 1\n1\n"
                                   b"a 0 m " + CODE + b" 0 0 0 0 0\n\n\n"},
        "output": "module_map_icons.py",
        "literal": CODE.decode(),
        "literal_reading": b"map_icons = [\r\n(\"a\",0,\"m\"," + CODE +
                           b",0,0,0,0,[]),\r\n]\r\n",
    },
    {
        "name": "a CR in mid-line of a map icon's id is escaped",
        "files": {"map_icons.txt": b"map_icons_file version 1\n1\n"
                                   b"a\rb 0 m 0.1 0 0 0 0 0\n\n\n"},
        "output": "module_map_icons.py",
        "literal": "a\rb",
        "literal_reading": b"map_icons = [\r\n(\"a\rb\",0,\"m\",0.1,0,0,0,0,"
                           b"[]),\r\n]\r\n",
    },
]


class Guarantees(unittest.TestCase):

    def test_literal_readings_are_rejected(self):
        # Shows that the checker fails on what each input would have become.
        for case in GUARANTEES:
            with self.subTest(case["name"]):
                self.assertNotEqual(
                    module_checker.check_source(case["literal_reading"]), [],
                    "the checker passed the literal reading")

    def test_hostile_inputs_stay_data(self):
        cases = [(case["name"], clean_modification(**case["files"]))
                 for case in GUARANTEES]
        for case, run in zip(GUARANTEES, run_all(cases)):
            with self.subTest(case["name"]):
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.problems(), [])
                data = run.outputs[case["output"]]
                if case["literal"] is not None:
                    self.assertIn(case["literal"],
                                  module_checker.string_constants(data))

    def test_values_survive(self):
        files = clean_modification(**{
            "scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                           b"2 2133 2 -1+" + CODE + b" 360287970189639780"
                           b" 2133 1 0\n",
            "triggers.txt": b"triggersfile version 1\n1\n007 -010 00 0 0\n",
        })
        run = Run(files, "values")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.problems(), [])
        scripts = run.outputs["module_scripts.py"]
        self.assertIn(b"(assign,-1,360287970189639780),", scripts)
        self.assertIn(b"(7,-10,0,", run.outputs["module_triggers.py"])


def one_troop(faction, inventory):
    return (b"troopsfile version 2\n1\ntrp_a A As 0 0 0 0 " + faction +
            b" 0 0\n  " + inventory + b"\n  1 2 3 4 5\n  1 2 3 4 5 6 7\n"
            b"  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n")


def troop_reading(faction, inventory):
    """The troops file of one_troop as a literal reading writes it."""
    return (b"troops = [\r\n  [\"a\",\"A\",\"As\",0,0,0," + faction +
            b",\r\n  [" + inventory +
            b"],\r\n  0,0,\r\n  0,\r\n  0],\r\n]\r\n")


def one_operand_script(operand):
    return b"scriptsfile version 1\n1\ns -1\n1 2133 2 " + operand + b" 5\n"


def operand_reading(operand):
    """The script of one_operand_script as a literal reading writes it."""
    return (b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(assign," + operand +
            b",5),\r\n\t]),\r\n]\r\n")


def factions(*ids):
    return template_bytes(faction_file([(i, "F") for i in ids]))


def items(*ids):
    return template_bytes(item_file([(i, "I") for i in ids]))


def meshes(*ids):
    return template_bytes(mesh_file(ids))


def sounds(*ids):
    return template_bytes(sound_file(ids))


# One record of each file that refers to a list by index with --all.
ONE_PRESENTATION = b"presentationsfile version 1\n 1\nprsnt_a 0 1 0\n\n\n"
ONE_MAP_ICON = b"map_icons_file version 1\n1\na 0 m 0.1 1 0 0 0 0\n\n\n"
ONE_ITEM = (b"itemsfile version 3\n1\n itm_a A A 0  1 0 2 0 1.0 100 0 0 0 0 0"
            b" 0 0 0 0 0 0\n 2\n 0 1\n0\n\n")
ONE_ITEM_READING = (b"items = [\r\n[\"a\",\"A\",[],1,0,2,weight(1.0)|"
                    b"abundance(100)|head_armor(0)|body_armor(0)|leg_armor(0)|"
                    b"difficulty(0)|hit_points(0)|spd_rtng(0)|shoot_speed(0)|"
                    b"weapon_length(0)|max_ammo(0)|thrust_damage(0,cut)|"
                    b"swing_damage(0,cut),0,[],[fac_commoners,%s]],\r\n]\r\n")


# The same for the names mode, where ids and texts of the list files become
# names. "holds" is what the correct output holds instead; the troops file's
# literal reading is checked with the bare names of the case's own lists
# allowed, as its output is.
NAMES_GUARANTEES = [
    {
        "name": "a troop's faction whose id is not a Python name stays a "
                "number",
        "files": {"factions.txt": factions("fac_commoners",
                                           "fac_x);import\tos"),
                  "troops.txt": one_troop(b"1", b"0 0")},
        "output": "module_troops.py",
        "holds": b"0,0,0,1,\r\n",
        "literal_reading": troop_reading(b"fac_x);import\tos",
                                         b"fac_commoners"),
    },
    {
        "name": "a troop's faction whose id reads as a call stays a number",
        "files": {"factions.txt": factions("fac_commoners", "fac_x(1)"),
                  "troops.txt": one_troop(b"1", b"0 0")},
        "output": "module_troops.py",
        "holds": b"0,0,0,1,\r\n",
        "literal_reading": troop_reading(b"fac_x(1)", b"fac_commoners"),
    },
    {
        "name": "a faction id without its prefix gets it in its bare name",
        "files": {"factions.txt": factions("fac_commoners", "__import__"),
                  "troops.txt": one_troop(b"1", b"0 0")},
        "output": "module_troops.py",
        "holds": b"0,0,0,fac___import__,\r\n",
        "literal_reading": troop_reading(b"__import__", b"fac_commoners"),
    },
    {
        "name": "a faction id that reads as an attribute is no bare name",
        "files": {"factions.txt": factions("fac_commoners", "fac_x.y"),
                  "troops.txt": one_troop(b"1", b"0 0")},
        "output": "module_troops.py",
        "holds": b"0,0,0,1,\r\n",
        "literal_reading": troop_reading(b"fac_x.y", b"fac_commoners"),
    },
    {
        "name": "an inventory item whose id holds a call stays a number",
        "files": {"item_kinds1.txt": items("itm_sword", CODE_ITEM),
                  "factions.txt": factions("fac_commoners"),
                  "troops.txt": one_troop(b"0", b"0 0 1 0 1 16777216")},
        "output": "module_troops.py",
        "holds": b"0,0,0,fac_commoners,\r\n  [itm_sword,1,(1,imod_cracked)],\r\n",
        "literal_reading": troop_reading(
            b"fac_commoners", b"itm_sword," + CODE_ITEM.encode() + b",(" +
            CODE_ITEM.encode() + b",1)"),
    },
    {
        "name": "an item operand's quote is escaped",
        "files": {"item_kinds1.txt": items(
                      "itm_x\",__import__('os').system('x'),\""),
                  "scripts.txt": one_operand_script(b"288230376151711744")},
        "output": "module_scripts.py",
        "literal": "itm_x\",__import__('os').system('x'),\"",
        "literal_reading": operand_reading(
            b"\"itm_x\",__import__('os').system('x'),\"\""),
    },
    {
        "name": "a global's quote is escaped",
        "files": {"variables.txt":
                  b"g_x\"+__import__('os').system('x')+\"\n",
                  "scripts.txt": one_operand_script(b"144115188075855872")},
        "output": "module_scripts.py",
        "literal": "$g_x\"+__import__('os').system('x')+\"",
        "literal_reading": operand_reading(
            b"\"$g_x\"+__import__('os').system('x')+\"\""),
    },
    {
        "name": "a CR in mid-line of a global is escaped",
        "files": {"variables.txt": b"g_a\rb\n",
                  "scripts.txt": one_operand_script(b"144115188075855872")},
        "output": "module_scripts.py",
        "literal": "$g_a\rb",
        "literal_reading": operand_reading(b"\"$g_a\rb\""),
    },
    {
        "name": "a quick string's closing backslash is escaped",
        "files": {"quick_strings.txt": b"1\nqstr_a a\\\n",
                  "scripts.txt": one_operand_script(b"1585267068834414592")},
        "output": "module_scripts.py",
        "literal": "@a\\",
        "literal_reading": operand_reading(b"\"@a\\\""),
    },
    {
        "name": "a NUL byte in a quick string is escaped",
        "files": {"quick_strings.txt": b"1\nqstr_n a\x00b\n",
                  "scripts.txt": one_operand_script(b"1585267068834414592")},
        "output": "module_scripts.py",
        "literal": "@a\x00b",
        "literal_reading": operand_reading(b"\"@a\x00b\""),
    },
    # With --all, the fields that hold an index into meshes.txt, sounds.txt
    # and factions.txt.
    {
        "name": "a presentation's mesh whose id is not a Python name stays a "
                "number",
        "files": {"meshes.txt": meshes("mesh_none", "mesh_x);import\tos"),
                  "presentations.txt": ONE_PRESENTATION},
        "output": "module_presentations.py",
        "holds": b"\r\n(\"a\",0,1,[]),\r\n",
        "literal_reading": b"presentations = [\r\n(\"a\",0,"
                           b"mesh_x);import\tos,[]),\r\n]\r\n",
    },
    {
        "name": "a map icon's sound whose id reads as a call stays a number",
        "files": {"sounds.txt": sounds("snd_none", "snd_x(1)"),
                  "map_icons.txt": ONE_MAP_ICON},
        "output": "module_map_icons.py",
        "holds": b"\r\n(\"a\",0,\"m\",0.1,1),\r\n",
        "literal_reading": b"map_icons = [\r\n(\"a\",0,\"m\",0.1,snd_x(1),"
                           b"0,0,0,[]),\r\n]\r\n",
    },
    {
        "name": "a sound id without its prefix gets it in its bare name",
        "files": {"sounds.txt": sounds("snd_none", "__import__"),
                  "map_icons.txt": ONE_MAP_ICON},
        "output": "module_map_icons.py",
        "holds": b"\r\n(\"a\",0,\"m\",0.1,snd___import__),\r\n",
        "literal_reading": b"map_icons = [\r\n(\"a\",0,\"m\",0.1,__import__,"
                           b"0,0,0,[]),\r\n]\r\n",
    },
    {
        "name": "an item's faction whose id reads as an attribute stays a "
                "number",
        "files": {"factions.txt": factions("fac_commoners", "fac_x.y"),
                  "item_kinds1.txt": ONE_ITEM},
        "output": "module_items.py",
        "holds": b",imodbits_none,[],[fac_commoners,1]],\r\n",
        "literal_reading": ONE_ITEM_READING % b"fac_x.y",
    },
    {
        "name": "an item's faction whose id holds code stays a number",
        "files": {"factions.txt": factions("fac_commoners",
                                           "fac_x);import\tos"),
                  "item_kinds1.txt": ONE_ITEM},
        "output": "module_items.py",
        "holds": b",imodbits_none,[],[fac_commoners,1]],\r\n",
        "literal_reading": ONE_ITEM_READING % b"fac_x);import\tos",
    },
]


class NamesGuarantees(unittest.TestCase):

    def extra_names(self, case):
        return names_allowed(
            bare_names(clean_modification(names=True, **case["files"])),
            case["output"])

    def test_literal_readings_are_rejected(self):
        for case in NAMES_GUARANTEES:
            with self.subTest(case["name"]):
                self.assertNotEqual(
                    module_checker.check_source(
                        case["literal_reading"],
                        extra_names=self.extra_names(case)), [],
                    "the checker passed the literal reading")

    def test_hostile_names_stay_data(self):
        # Built again by the round trip, but for the lists whose hostile ids
        # cannot come back in their own module files.
        cases = [(case["name"],
                  clean_modification(names=True, **case["files"]),
                  RoundTrip(NAMES_LEFT_OUT | {INPUT_MODULES.get(name)
                                              for name in case["files"]}
                            - {case["output"]}, None))
                 for case in NAMES_GUARANTEES]
        for case, run in zip(NAMES_GUARANTEES, run_all(cases, names=True)):
            with self.subTest(case["name"]):
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.problems(), [])
                self.assertEqual(run.round_trip, [])
                data = run.outputs[case["output"]]
                if "literal" in case:
                    self.assertIn(case["literal"],
                                  module_checker.string_constants(data))
                if "holds" in case:
                    self.assertIn(case["holds"], data)

    def test_extra_names_are_allowed_as_names_only(self):
        # source, passes with fac_a allowed
        cases = [
            (b"troops = [[fac_a,1]]", True),
            (b"troops = [[fac_b,1]]", False),
            (b"troops = [[fac_a(1)]]", False),
            (b"troops = [[fac_a.x]]", False),
            (b"fac_a = 1", False),
            (b"troops = [[fac_a]]\r\nfac_a()\r\n", False),
        ]
        for source, passes in cases:
            with self.subTest(source=source):
                self.assertEqual(module_checker.check_source(
                    source, extra_names={"fac_a"}) == [], passes)
                self.assertNotEqual(module_checker.check_source(source), [])


def million_token_modification():
    """Lines of a million tokens in a block, an inventory, a string line, an
    undecoded block of hostile elements, and with --all an item's meshes."""
    ops = b" ".join([b"2133 1 007"] * 333333)
    inventory = b" ".join([b"1 2"] * 500000)
    hostile = b" ".join([b"31 1 x\"\\\x01"] * 333333)
    meshes = b" ".join([b"m\\ 0"] * 500000)
    return clean_modification(**{
        "item_kinds1.txt": b"itemsfile version 3\n1\n itm_a A A 500000  " +
                           meshes + b"  1 0 2 0 1.0 100 0 0 0 0 0 0 0 0 0 0"
                           b" 0\n 0\n0\n\n",
        "scripts.txt": b"scriptsfile version 1\n1\nbig -1\n333333 " + ops +
                       b"\n",
        "troops.txt": b"troopsfile version 2\n1\ntrp_a A As 0 0 0 0 0 0 0\n  " +
                      inventory + b"\n  1 2 3 4 5\n  1 2 3 4 5 6 7\n"
                      b"  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n",
        "strings.txt": b"stringsfile version 1\n1\n" +
                       b" ".join([b"str_x"] * 1000000) + b"\n",
        "triggers.txt": b"triggersfile version 1\n1\n0 0 0 -1 " + hostile +
                        b"\n",
    })


class LargeInputs(unittest.TestCase):

    def test_lines_of_a_million_tokens(self):
        run = check_side_by_side(Run(million_token_modification(),
                                     "lines of a million tokens"))
        self.assertEqual(run.status, 0, run.stderr[-2000:])
        self.assertEqual(run.problems(), [])
        self.assertEqual(sorted(run.outputs),
                         sorted(OUTPUTS + list(ALL_FILES_OUTPUTS.values())))
        self.assertEqual(run.outputs["module_scripts.py"].count(b"(assign,7)"),
                         333333)
        self.assertEqual(run.outputs["module_items.py"].count(
            b'("m\\\\",0)'), 500000)

    def test_lines_of_100_megabytes(self):
        # troops.txt is one line of 100 MB (read as a header line, so it
        # gives no troops); a string's text is a line of 100 MB of bytes that
        # all need care.
        size = 100 * 1024 * 1024
        unit = b"ab\"c\\d\x00e\rf\xffg\x7f" + CODE
        text = (unit * (size // len(unit) + 1))[:size]
        files = clean_modification(**{
            "troops.txt": (b"trp_x \"\\\x00" * (size // 8 + 1))[:size],
            "strings.txt": b"stringsfile version 1\n1\nstr_big " + text +
                           b"\n",
        })
        run = check_side_by_side(Run(files, "lines of 100 MB"))
        self.assertEqual(run.status, 0, run.stderr[-2000:])
        self.assertEqual(run.problems(), [])
        strings = module_checker.string_constants(
            run.outputs["module_strings.py"])
        self.assertIn(text.decode("latin-1"), strings)


def load_tests(loader, tests, pattern):
    """This shard's tests: every N-th of the tests that run in one shard, by
    their place in the order, then each test marked shared_by_shards, which
    takes its share of its inputs. The large inputs' long checks of one file
    each thus start first, beside the other shards' sweeps."""
    index, count = SHARD
    chosen = unittest.TestSuite()
    shared = []
    place = 0
    for suite in tests:
        for test in suite:
            method = getattr(test, test._testMethodName)
            if getattr(method, "shared_by_shards", False):
                shared.append(test)
                continue
            if place % count == index:
                chosen.addTest(test)
            place += 1
    chosen.addTests(shared)
    return chosen


def shard(text):
    """(i, N) of an argument i/N, with 0 <= i < N."""
    index, count = (int(n) for n in text.split("/"))
    if not 0 <= index < count:
        raise ValueError(f"no shard {text}")
    return index, count


if __name__ == "__main__":
    MORVANE = os.path.abspath(sys.argv.pop(1))
    if sys.argv[1:2] == ["--shard"]:
        SHARD = shard(sys.argv[2])
        del sys.argv[1:3]
    unittest.main(verbosity=2)
