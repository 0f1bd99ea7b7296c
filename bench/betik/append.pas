program Append;

function Build(N: Integer): Integer;
var
  S: string;
  I: Integer;
begin
  S := '';
  for I := 1 to N do
    S := S + 'x';
  Result := Length(S);
end;

begin
end.
