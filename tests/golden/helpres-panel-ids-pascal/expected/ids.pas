{     Panel ID's created by Quorlix     }

const
  A = 3;
  B = 7;
