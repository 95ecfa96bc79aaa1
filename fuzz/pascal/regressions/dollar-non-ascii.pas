var x: Integer; begin x := $é; x := $1é; end.
