/*****Panel ID's created by Quorlix*****/

#define Manual	    12
#define Tutorial	    3
