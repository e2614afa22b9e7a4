/*****Panel ID's created by Quorlix*****/

#define Start	    5
