// Handlers of the graphics command words (the table is graphics_commands.cpp).
// Every word but gproj names its graphic structure first; a setting word
// stores or removes one setting and then runs the update.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// Structures and their sources (structure_words.cpp).
int cmd_mkgrp(const module_call &call, const command_args &a);
int cmd_setgdat(const module_call &call, const command_args &a);
int cmd_setgcld(const module_call &call, const command_args &a);
int cmd_gproj(const module_call &call, const command_args &a);
int cmd_addsg(const module_call &call, const command_args &a);
int cmd_setsg(const module_call &call, const command_args &a);
int cmd_rmsg(const module_call &call, const command_args &a);

// The map and its axes (map_words.cpp).
int cmd_axis(const module_call &call, const command_args &a);
int cmd_nplc(const module_call &call, const command_args &a);
int cmd_datplc(const module_call &call, const command_args &a);
int cmd_saxis(const module_call &call, const command_args &a);
int cmd_ndatplc(const module_call &call, const command_args &a);
int cmd_layer(const module_call &call, const command_args &a);
int cmd_topo(const module_call &call, const command_args &a);
int cmd_sons(const module_call &call, const command_args &a);
int cmd_traj(const module_call &call, const command_args &a);
int cmd_nconn(const module_call &call, const command_args &a);
int cmd_cntr(const module_call &call, const command_args &a);

// The look of the nodes (node_words.cpp).
int cmd_nvsbl(const module_call &call, const command_args &a);
int cmd_nshape(const module_call &call, const command_args &a);
int cmd_nsize(const module_call &call, const command_args &a);
int cmd_umat(const module_call &call, const command_args &a);
int cmd_ndiam(const module_call &call, const command_args &a);
int cmd_ncolor(const module_call &call, const command_args &a);
int cmd_ngray(const module_call &call, const command_args &a);

// Diagrams in subgraphs and free drawings (diagram_words.cpp).
int cmd_bar(const module_call &call, const command_args &a);
int cmd_rngplt(const module_call &call, const command_args &a);
int cmd_ldgr(const module_call &call, const command_args &a);
int cmd_ldgrc(const module_call &call, const command_args &a);
int cmd_ldgrcld(const module_call &call, const command_args &a);
int cmd_ldgrv(const module_call &call, const command_args &a);
int cmd_hst(const module_call &call, const command_args &a);
int cmd_func1(const module_call &call, const command_args &a);
int cmd_rlab(const module_call &call, const command_args &a);
int cmd_fval(const module_call &call, const command_args &a);
int cmd_reclab(const module_call &call, const command_args &a);
int cmd_gcolor(const module_call &call, const command_args &a);
int cmd_pmat(const module_call &call, const command_args &a);
int cmd_vecfld(const module_call &call, const command_args &a);
int cmd_freetext(const module_call &call, const command_args &a);
int cmd_freepolygon(const module_call &call, const command_args &a);

// Display modes, view, picture, queries, events, settings and frames
// (view_words.cpp).
int cmd_en(const module_call &call, const command_args &a);
int cmd_dis(const module_call &call, const command_args &a);
int cmd_viewp(const module_call &call, const command_args &a);
int cmd_updgr(const module_call &call, const command_args &a);
int cmd_setimg(const module_call &call, const command_args &a);
int cmd_rmimg(const module_call &call, const command_args &a);
int cmd_fndpnt(const module_call &call, const command_args &a);
int cmd_fndreg(const module_call &call, const command_args &a);
int cmd_runevent(const module_call &call, const command_args &a);
int cmd_getg(const module_call &call, const command_args &a);
int cmd_savegrp(const module_call &call, const command_args &a);
int cmd_bgimg(const module_call &call, const command_args &a);
int cmd_mkgf(const module_call &call, const command_args &a);
int cmd_addgf(const module_call &call, const command_args &a);
int cmd_setgfplc(const module_call &call, const command_args &a);
int cmd_setgfimg(const module_call &call, const command_args &a);

// The module's option rules (graphics_commands.cpp), for a word that reads
// its own line and then its options through a row of its own.
extern const option_policy graphics_policy;

// Shared by the handlers: the structure's name, a colour option (-1 when
// not given), a scaling option, and the common end of a setting word (a
// failing setter's or remover's code, else the update's).
const char *structure_name(const command_args &a);
int32_t colour_option(const command_args &a, const char *option);
int32_t scaling_option(const command_args &a);
int then_update(const module_call &call, const char *name, int stored);

}  // namespace ril
