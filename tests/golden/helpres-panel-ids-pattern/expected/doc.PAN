/*****Panel ID's created by Quorlix*****/

#define Intro	    0
#define  Spaced	    1
#define Again	    1
