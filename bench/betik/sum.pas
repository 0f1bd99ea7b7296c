program Sum;

function Sum(N: Integer): Int64;
var
  S: Int64;
  I: Integer;
begin
  S := 0;
  for I := 1 to N do
    S := S + I;
  Result := S;
end;

begin
end.
