var taste :Char;
    Zeit,LetzteZeit,LetzteMausZeit:Longint;
    mmsg:tmsg;
type pgm_lauf_modus=(pl_stop, pl_einzel, pl_lauf, pl_exit);
  PVariable = ^TVariable;
  TVariable = record
