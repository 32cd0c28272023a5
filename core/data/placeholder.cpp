// The data library grows its services here.
