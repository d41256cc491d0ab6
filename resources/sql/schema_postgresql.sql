-- placeholder, being written
create table tSoftInfo (softname text);
