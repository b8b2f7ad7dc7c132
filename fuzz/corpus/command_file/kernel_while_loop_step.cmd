if -notexist d.a -cmd opsys -fout d.a: -else opsys -fout d.b:
