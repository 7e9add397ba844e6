// Constants of the panels of "main.uir": each panel's resource number and
// each control's id on its panel (ids from 2 upwards in definition order).
#pragma once

namespace uir
{
// Panel resource numbers.
constexpr int PANEL3WIRE = 2;
constexpr int PANELHELP = 3;
constexpr int PANELIO = 4;
constexpr int PANELMAIN = 5;
constexpr int RAW = 6;
constexpr int MENUBAR = 1;
} // namespace uir

// PANELMAIN
constexpr int PANELMAIN_SPLITTER_7 = 2;
constexpr int PANELMAIN_SPLITTER_8 = 3;
constexpr int PANELMAIN_SPLITTER_6 = 4;
constexpr int PANELMAIN_SPLITTER_19 = 5;
constexpr int PANELMAIN_SPLITTER_13 = 6;
constexpr int PANELMAIN_SPLITTER_12 = 7;
constexpr int PANELMAIN_SPLITTER_5 = 8;
constexpr int PANELMAIN_SPLITTER_4 = 9;
constexpr int PANELMAIN_SPLITTER_3 = 10;
constexpr int PANELMAIN_SPLITTER_2 = 11;
constexpr int PANELMAIN_SPLITTER_9 = 12;
constexpr int PANELMAIN_SPLITTER = 13;
constexpr int PANELMAIN_USB_ALIVE = 14;
constexpr int PANELMAIN_CHECKBOX_DEBUG = 15;
constexpr int PANELMAIN_NUM_XADJ = 16;
constexpr int PANELMAIN_NUM_VDDSHD = 17;
constexpr int PANELMAIN_NUM_PHADJ = 18;
constexpr int PANELMAIN_NUM_VTH = 19;
constexpr int PANELMAIN_NUM_AMPLADJ = 20;
constexpr int PANELMAIN_NUM_VDDSHC = 21;
constexpr int PANELMAIN_NUM_CLKAMPL = 22;
constexpr int PANELMAIN_RING_INV4 = 23;
constexpr int PANELMAIN_RING_INV3 = 24;
constexpr int PANELMAIN_RING_INV2 = 25;
constexpr int PANELMAIN_RING_INV1 = 26;
constexpr int PANELMAIN_PICTURE_21 = 27;
constexpr int PANELMAIN_clock0_LED = 28;
constexpr int PANELMAIN_clock1_LED = 29;
constexpr int PANELMAIN_TIMER = 30;
constexpr int PANELMAIN_NUM_TUNE4 = 31;
constexpr int PANELMAIN_NUM_TUNE3 = 32;
constexpr int PANELMAIN_NUM_TUNE2 = 33;
constexpr int PANELMAIN_NUM_TUNE1 = 34;
constexpr int PANELMAIN_TEXTMSG_4 = 35;
constexpr int PANELMAIN_DECORATION = 36;
constexpr int PANELMAIN_CMDQUIT = 37;
constexpr int PANELMAIN_SPLITTER_17 = 38;
constexpr int PANELMAIN_SPLITTER_16 = 39;
constexpr int PANELMAIN_SPLITTER_18 = 40;
constexpr int PANELMAIN_SPLITTER_11 = 41;
constexpr int PANELMAIN_SPLITTER_14 = 42;
constexpr int PANELMAIN_SPLITTER_10 = 43;
constexpr int PANELMAIN_TXT_MSSG_2 = 44;
constexpr int PANELMAIN_TXT_MSSG = 45;
constexpr int PANELMAIN_Find_2 = 46;
constexpr int PANELMAIN_Find = 47;
constexpr int PANELMAIN_TEXTMSG_3 = 48;
constexpr int PANELMAIN_CLOCK1 = 49;
constexpr int PANELMAIN_TEXTMSG_5 = 50;
constexpr int PANELMAIN_PICTURE_38 = 51;
constexpr int PANELMAIN_CLOCK0 = 52;
constexpr int PANELMAIN_PICTURE_37 = 53;
constexpr int PANELMAIN_NUM_TUNE4_INDICATOR = 54;
constexpr int PANELMAIN_NUM_TUNE3_INDICATOR = 55;
constexpr int PANELMAIN_NUM_TUNE2_INDICATOR = 56;
constexpr int PANELMAIN_NUM_TUNE1_INDICATOR = 57;
constexpr int PANELMAIN_CH11_AN = 58;
constexpr int PANELMAIN_CH10_AN = 59;
constexpr int PANELMAIN_CH9_AN = 60;
constexpr int PANELMAIN_CH8_AN = 61;
constexpr int PANELMAIN_TEXTMSG_6 = 62;
constexpr int PANELMAIN_TOGGLEBUTTON = 63;
constexpr int PANELMAIN_TX_CLKAMPL = 64;
constexpr int PANELMAIN_TX_XADJ = 65;
constexpr int PANELMAIN_ADC2 = 66;
constexpr int PANELMAIN_ADC1 = 67;
constexpr int PANELMAIN_DECORATION_2 = 68;
constexpr int PANELMAIN_T_PLEASE_WAIT = 69;
constexpr int PANELMAIN_TEXTMSG = 70;
constexpr int PANELMAIN_DIETEMPERATURE = 71;
constexpr int PANELMAIN_TEMP = 72;
constexpr int PANELMAIN_Part = 73;
constexpr int PANELMAIN_TEXTMSG_7 = 74;
constexpr int PANELMAIN_CLK_TUNE = 75;
constexpr int PANELMAIN_DLYADJ_POLARITY = 76;
constexpr int PANELMAIN_SKEW_P_O = 77;
constexpr int PANELMAIN_NUM_DLYADJ_2 = 78;
constexpr int PANELMAIN_NUM_SKEW_2 = 79;
constexpr int PANELMAIN_NUM_SKEW = 80;
constexpr int PANELMAIN_NUM_DLYADJ = 81;
constexpr int PANELMAIN_DECORATION_9 = 82;
constexpr int PANELMAIN_DECORATION_8 = 83;
constexpr int PANELMAIN_CHIP_TYPE = 84;
constexpr int PANELMAIN_ARRIVAL_POLL = 85;

// PANEL3WIRE
constexpr int PANEL3WIRE_QUITPANEL3WIRE = 2;
constexpr int PANEL3WIRE_PREBUF_D = 3;
constexpr int PANEL3WIRE_PREBUF_C = 4;
constexpr int PANEL3WIRE_PREBUF_B = 5;
constexpr int PANEL3WIRE_PREBUF_A = 6;
constexpr int PANEL3WIRE_CH11_AN = 7;
constexpr int PANEL3WIRE_CH10_AN = 8;
constexpr int PANEL3WIRE_CH9_AN = 9;
constexpr int PANEL3WIRE_CH8_AN = 10;
constexpr int PANEL3WIRE_CH7_DIG = 11;
constexpr int PANEL3WIRE_OUT_CLK_SEL = 12;
constexpr int PANEL3WIRE_RING_TAPTHRESH = 13;
constexpr int PANEL3WIRE_DLYADJ_POLARITY = 14;
constexpr int PANEL3WIRE_RING_INV4 = 15;
constexpr int PANEL3WIRE_RING_INV3 = 16;
constexpr int PANEL3WIRE_CH1_DIG_4 = 17;
constexpr int PANEL3WIRE_RING_INV1 = 18;
constexpr int PANEL3WIRE_RING_INV2 = 19;
constexpr int PANEL3WIRE_CH6_DIG = 20;
constexpr int PANEL3WIRE_CH5_DIG = 21;
constexpr int PANEL3WIRE_CH4_DIG = 22;
constexpr int PANEL3WIRE_CH3_DIG = 23;
constexpr int PANEL3WIRE_CH2_DIG = 24;
constexpr int PANEL3WIRE_CH1_DIG = 25;
constexpr int PANEL3WIRE_NOT_USED_2 = 26;
constexpr int PANEL3WIRE_NOT_USED = 27;
constexpr int PANEL3WIRE_CH7 = 28;
constexpr int PANEL3WIRE_CH6 = 29;
constexpr int PANEL3WIRE_CH5 = 30;
constexpr int PANEL3WIRE_CH4 = 31;
constexpr int PANEL3WIRE_CH3 = 32;
constexpr int PANEL3WIRE_CH2 = 33;
constexpr int PANEL3WIRE_CH1 = 34;
constexpr int PANEL3WIRE_DECORATION_8 = 35;
constexpr int PANEL3WIRE_PREBUF_CTRL = 36;

// RAW
constexpr int RAW_QUITPANELRAW = 2;
constexpr int RAW_ADC2 = 3;
constexpr int RAW_ADC1 = 4;
constexpr int RAW_NUM_TUNE4 = 5;
constexpr int RAW_NUM_TUNE3 = 6;
constexpr int RAW_NUM_TUNE2 = 7;
constexpr int RAW_TX_XADJ = 8;
constexpr int RAW_NUM_TUNE2_8 = 9;
constexpr int RAW_TX_AMPLADJ = 10;
constexpr int RAW_NUM_TUNE2_6 = 11;
constexpr int RAW_TX_CLKAMPL = 12;
constexpr int RAW_TX_PHADJ = 13;
constexpr int RAW_TX_SKEW = 14;
constexpr int RAW_TX_DLYADJ = 15;
constexpr int RAW_NUM_TUNE1 = 16;
constexpr int RAW_ADC3 = 17;
constexpr int RAW_TXTMESSA = 18;
constexpr int RAW_TXTMESSA_2 = 19;
constexpr int RAW_TXTMESSA_3 = 20;
constexpr int RAW_TXTMESSA_4 = 21;
constexpr int RAW_TXTMESSA_5 = 22;
constexpr int RAW_TXTMESSA_6 = 23;
constexpr int RAW_TXTMESSA_7 = 24;
constexpr int RAW_TXTMESSA_8 = 25;
constexpr int RAW_TXTMESSA_9 = 26;
constexpr int RAW_TXTMESSA_10 = 27;
constexpr int RAW_TXTMESSA_11 = 28;
constexpr int RAW_TXTMESSA_12 = 29;
constexpr int RAW_TXTMESSA_13 = 30;
constexpr int RAW_TXTMESSA_14 = 31;
constexpr int RAW_TXTMESSA_15 = 32;
constexpr int RAW_CMD_ADC = 33;
constexpr int RAW_STRING = 34;
constexpr int RAW_STRING_2 = 35;
constexpr int RAW_STRING_3 = 36;
constexpr int RAW_STRING_4 = 37;
constexpr int RAW_STRING_5 = 38;
constexpr int RAW_STRING_6 = 39;
constexpr int RAW_STRING_7 = 40;
constexpr int RAW_TEXTMSG = 41;
constexpr int RAW_TEXTMSG_2 = 42;
constexpr int RAW_TEXTMSG_3 = 43;
constexpr int RAW_TEXTMSG_4 = 44;
constexpr int RAW_TEXTMSG_5 = 45;
constexpr int RAW_TEXTMSG_6 = 46;
constexpr int RAW_TEXTMSG_7 = 47;

// PANELHELP
constexpr int PANELHELP_QUITPANELHELP = 2;
constexpr int PANELHELP_TEXTBOX_2 = 3;
constexpr int PANELHELP_TEXTBOX = 4;
constexpr int PANELHELP_CANVAS = 5;

// PANELIO
constexpr int PANELIO_QUITPANELIO = 2;
constexpr int PANELIO_CANVAS = 3;

// MENUBAR: the File menu with its two items, then four commands on the bar itself.
constexpr int MENUBAR_MENU1_2 = 2;
constexpr int MENUBAR_MENU1_2_ITEM1 = 3;
constexpr int MENUBAR_MENU1_2_SAVE = 4;
constexpr int MENUBAR_RAW_DATA = 5;
constexpr int MENUBAR_MENU_AMP_REG = 6;
constexpr int MENUBAR_MENU_HELP = 7;
constexpr int MENUBAR_MENU_IO = 8;
// Macro items of the File menu, after the two configuration items.
constexpr int MENUBAR_MENU1_2_RECORD_MACRO = 9;
constexpr int MENUBAR_MENU1_2_STOP_RECORDING = 10;
constexpr int MENUBAR_MENU1_2_RUN_MACRO = 11;
// The monitors: two more File menu items and a command on the bar.
constexpr int MENUBAR_MENU1_2_LOG_READINGS = 12;
constexpr int MENUBAR_MENU1_2_STOP_LOGGING = 13;
constexpr int MENUBAR_MONITORS = 14;
// The Board menu: the boards present, each a switch to that board.
constexpr int MENUBAR_BOARD = 15;
// The View menu: the register map with the DAC codes.
constexpr int MENUBAR_VIEW = 20;
constexpr int MENUBAR_VIEW_REGISTER_MAP = 21;
// Files as desktop programs keep them (File menu, after the items above) and
// the Help menu, last on the bar: ids 40 .. 59.
constexpr int MENUBAR_MENU1_2_SAVE_AS = 40;
constexpr int MENUBAR_MENU1_2_COMPARE = 41;
constexpr int MENUBAR_MENU1_2_COMPARE_TWO = 42;
constexpr int MENUBAR_MENU1_2_RECENT = 43;
constexpr int MENUBAR_MENU1_2_RECENT_NONE = 44;
constexpr int MENUBAR_RECENT_FILE_COUNT = 8;
constexpr int MENUBAR_MENU1_2_RECENT_FIRST = 45; // .. 52, most recent first
constexpr int MENUBAR_HELP_MENU = 53;
constexpr int MENUBAR_HELP_REMOTE_COMMANDS = 54;
constexpr int MENUBAR_HELP_KEYBOARD = 55;
constexpr int MENUBAR_HELP_ABOUT = 56;
// The Edit menu: undo and redo of the settings' changes, and their reset.
constexpr int MENUBAR_EDIT = 30;
constexpr int MENUBAR_EDIT_UNDO = 31;
constexpr int MENUBAR_EDIT_REDO = 32;
constexpr int MENUBAR_EDIT_RESET_ALL = 33;
// The Monitors menu's items (MENUBAR_MONITORS is the menu).
constexpr int MENUBAR_MONITORS_OPEN = 70;
constexpr int MENUBAR_MONITORS_SWEEP = 71;
constexpr int MENUBAR_MONITORS_LIMITS = 80;
constexpr int MENUBAR_MONITORS_NOTE = 81;
