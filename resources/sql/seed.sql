insert into tSoftInfo (softname) values ('x');
