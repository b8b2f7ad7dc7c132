echo -off
