/*****Panel ID's created by Quorlix*****/

#define PANEL_WELCOME	    1
#define PANEL_COMMAND_LINE	    3
#define PANEL_INI_FILE	    7
#define PANEL_IDS	    28
