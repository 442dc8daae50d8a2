{ The unit that generated model programs name in their uses clause: the sonar ranging and the
  bit-pattern output of the measuring interface. That hardware does not exist on this platform:
  both calls do nothing. }
unit Qub_math;

interface

{ Prepares sonar measurement on the channels up to Kanal. }
procedure sonar(Kanal: Real);
{ Puts the value out as a bit pattern. }
procedure ausg(Wert: Real);

implementation

procedure sonar(Kanal: Real);
begin
end;

procedure ausg(Wert: Real);
begin
end;

end.
