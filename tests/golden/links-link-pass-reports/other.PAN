#define Broken
#define Known	    4
