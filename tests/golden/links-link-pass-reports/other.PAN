#define Known	    4
