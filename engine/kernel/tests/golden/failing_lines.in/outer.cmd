# Only the innermost failing line is named.
@runcmd located.cmd from_outer
