/*****Panel ID's created by Quorlix*****/

#define A	    3
#define B	    7
