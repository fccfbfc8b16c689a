/* The help contexts the main window's menus carry, and the topics they open (Orvanel.hhp). */
#define IDH_FILE_MENU 6
#define IDH_OPTION_MENU 7
#define IDH_HELP_MENU 8
